/*
 * Carries out one command line and turns whatever happens into an exit status. run parses and
 * dispatches inside a single try block, so a bad argument and a failure halfway through a
 * subcommand both end as one line on standard error and status 2. Version and help texts go
 * straight to stdout; the other subcommands write through an Output, which dispatch has to finish
 * before their status counts.
 */
#include <cstdio>
#include <string>

#include "base/files.h"
#include "platform/drives.h"
#include "platform/spooled_output.h"
#include "query/command_line.h"
#include "query/help.h"
#include "query/output.h"
#include "query/query.h"
#include "query/subcommands.h"
#include "xbase/errors.h"

namespace query {

namespace {

constexpr const char* kVersion = "vellix 2.10";
constexpr int kFound = 0, kError = 2;

int fail(const std::string& line) {
  const std::string text = line + "\n";
  std::fputs(text.c_str(), stderr);
  return kError;
}

int print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return kFound;
}

int dispatch(const Request& r) {
  if (r.subcommand == Subcommand::Version) return print(std::string(kVersion) + "\n");
  if (r.subcommand == Subcommand::Help) return print(r.topic.empty() ? overview_help() : subcommand_help(r.topic));
  Output out(platform::standard_output());
  int status = kError;
  switch (r.subcommand) {
    case Subcommand::List: status = list_disks(r, out); break;
    case Subcommand::Show: status = show_disk(r, out); break;
    case Subcommand::Find: status = find_records(r, out); break;
    case Subcommand::Export: status = export_tables(r, out); break;
    case Subcommand::Help:
    case Subcommand::Version: break;
  }
  // A failed write outranks the subcommand's own result: even with rows found, the status becomes
  // 2.
  if (!out.finish()) return fail("vellix: cannot write the output: " + base::reason(out.error_number()));
  return status;
}

}  // namespace

int run(const std::vector<std::string>& args) {
  try {
    return dispatch(read_command_line(args));
  } catch (const UsageError& e) {
    // Printed without a prefix, since typed_text's message already begins with "vellix: ".
    return fail(e.what());
  } catch (const xbase::OpenError& e) {
    return fail("vellix: " + e.info() + " " + e.name() + " (" + base::reason(e.sys_errno()) + ")");
  } catch (const xbase::Error& e) {
    return fail(std::string("vellix: ") + e.what());
  } catch (const base::FileError& e) {
    return fail(std::string("vellix: ") + e.what());
  } catch (const std::exception& e) {
    return fail(std::string("vellix: ") + e.what());
  }
}

}  // namespace query
