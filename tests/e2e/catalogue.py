# The tables of a vellix program directory as python3-dbf reads them: the
# terminal tests check with a reader we did not write.
import dbf, glob, os, shutil, tempfile


def records(path):
    """The live records of the table at path, as dicts by field name."""
    # dbf takes any other extension for a name still to be completed.
    with tempfile.TemporaryDirectory() as tmp:
        t = dbf.Table(shutil.copy(path, os.path.join(tmp, "t.dbf")), codepage="cp437")
        t.open(dbf.READ_ONLY)
        try:
            return [{f: r[f] for f in t.field_names} for r in t if not dbf.is_deleted(r)]
        finally:
            t.close()


def on_c(home, name):
    """The file NAME on drive C of the program directory home, in whatever case it has."""
    return [p for p in glob.glob(home + "/drives/C/*") if os.path.basename(p).upper() == name][0]


def disks(home):
    return records(on_c(home, "VOSKS.DAT"))


def lines(home):
    return records(on_c(home, "FOSKS.DAT"))


def settings(home):
    return records(home + "/COLOUR.SET")[0]
