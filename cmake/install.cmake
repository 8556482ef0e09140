# Installing: PREFIX/bin/vellix and ndos, the shipped program files in
# PREFIX/share/vellix (where an installed vellix looks for them, from its
# own location), the manual pages, the bash completion of vellix's
# subcommands and the documents. `make package` wraps
# the same files in a Debian package through CPack.
include(GNUInstallDirs)

install(TARGETS vellix ndos RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/share/vellix/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vellix)

# Manual pages are installed compressed, as Debian keeps them.
set(man_pages vellix.1 ndos.1)
set(compressed_pages)
foreach(page ${man_pages})
  set(out ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/docs/man/${page} > ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND compressed_pages ${out})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Where bash-completion loads a command's completion from when it is first
# completed.
install(FILES completion/vellix DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

install(FILES README.md docs/ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian's record of the package: the machine-readable copyright, and the
# changelog compressed, as a native package keeps it.
set(compressed_changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${compressed_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/debian/changelog > ${compressed_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${compressed_changelog})
install(FILES ${compressed_changelog} debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/images/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/images OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vellix")
# The maintainer is whoever signed the latest entry of debian/changelog, the
# release's own record as Debian keeps it; -DVELLIX_MAINTAINER="Name
# <address>" names another.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.*[^ ] <[^>]+>)  .*$" "\\1" signed_by "${signature}")
set(VELLIX_MAINTAINER "${signed_by}" CACHE STRING "The package's maintainer: Name <address>")
if(NOT VELLIX_MAINTAINER MATCHES "^[^<>]*[^ <>] <[^<>@ ]+@[^<>@ ]+[.][^<>@ ]+>$")
  message(FATAL_ERROR "VELLIX_MAINTAINER \"${VELLIX_MAINTAINER}\" is not Name <address>: "
                      "sign debian/changelog's latest entry or set it with -DVELLIX_MAINTAINER")
endif()
set(CPACK_PACKAGE_CONTACT "${VELLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen catalogue of removable disks")
# Lines of at most 80 columns, as the package's description is shown.
set(CPACK_PACKAGE_DESCRIPTION
  "Vellix catalogues removable disks (floppies, memory cards, USB sticks) in
dBASE III tables with Clipper NTX indexes. It lists a disk through its own
command shell, ndos, keeps a record per disk and a line per file, lets you
describe the files, finds disks by title, number, file name, description,
date, remark, code or free space, and prints listings, catalogues, labels
and sleeves on a dot-matrix printer, or drawn at true size as PDF and PNG.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries are found by dpkg-shlibdeps; the rest is named here:
# cairo and fontconfig, which vellix loads when it first draws a page
# (platform/cairo_library.h), at the versions that brought the newest call
# it makes (their symbols files: cairo_show_text_glyphs, FcPatternGetString).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcairo2 (>= 1.7.2), libfontconfig1 (>= 2.12.6)")
# The font the pdf: and png: printers draw in (found through fontconfig).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-dbfread, fonts-dejavu-core")
include(CPack)
