# What `cmake --install` puts where, and the packages `cpack` makes of it:
# a Debian package (tagloom_<version>_<arch>.deb) on Linux, a zip with
# tagloom.exe, its manual as text and the README for Windows. The version
# is the project's own (project(VERSION) in CMakeLists.txt).

include(GNUInstallDirs)

set(TAGLOOM_MAINTAINER "tagloom developers <tagloom@example.org>" CACHE STRING
    "Maintainer named in the Debian package")

# The manual page as installed: the one in doc/ with the version of this build.
file(READ "${PROJECT_SOURCE_DIR}/doc/tagloom.1" tagloom_manual)
string(REGEX REPLACE "^(\\.TH [^\n]*)\"tagloom [^\"]*\"" "\\1\"tagloom ${PROJECT_VERSION}\""
       tagloom_manual "${tagloom_manual}")
file(WRITE "${CMAKE_BINARY_DIR}/doc/tagloom.1" "${tagloom_manual}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/doc/tagloom.1"
             "${PROJECT_SOURCE_DIR}/doc/copyright.in")
configure_file("${PROJECT_SOURCE_DIR}/doc/copyright.in" "${CMAKE_BINARY_DIR}/doc/copyright" @ONLY)

if(WIN32)
  # The zip: everything in one folder, the manual formatted as plain text by
  # the build machine's groff (no man on Windows).
  install(TARGETS tagloom RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
  install(FILES "${CMAKE_BINARY_DIR}/doc/copyright" DESTINATION . RENAME copyright.txt)
  find_program(TAGLOOM_GROFF groff)
  if(TAGLOOM_GROFF)
    # -P-cbu: plain characters, no escape sequences or overstriking.
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/doc/tagloom.txt"
      COMMAND sh -c "\"$1\" -man -Tutf8 -P-cbu \"$2\" > \"$3\"" sh
              "${TAGLOOM_GROFF}" "${CMAKE_BINARY_DIR}/doc/tagloom.1" "${CMAKE_BINARY_DIR}/doc/tagloom.txt"
      DEPENDS "${CMAKE_BINARY_DIR}/doc/tagloom.1" VERBATIM)
    add_custom_target(tagloom_manual_text ALL DEPENDS "${CMAKE_BINARY_DIR}/doc/tagloom.txt")
    install(FILES "${CMAKE_BINARY_DIR}/doc/tagloom.txt" DESTINATION .)
  else()
    message(WARNING "groff not found: the package leaves out the manual (Debian: apt-get install groff-base)")
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  # Compressed as Debian installs manual pages (gzip -9n: no name, no time).
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/doc/tagloom.1.gz"
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh
            "${CMAKE_BINARY_DIR}/doc/tagloom.1" "${CMAKE_BINARY_DIR}/doc/tagloom.1.gz"
    DEPENDS "${CMAKE_BINARY_DIR}/doc/tagloom.1" VERBATIM)
  add_custom_target(tagloom_manual_page ALL DEPENDS "${CMAKE_BINARY_DIR}/doc/tagloom.1.gz")
  install(TARGETS tagloom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES "${CMAKE_BINARY_DIR}/doc/tagloom.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md "${CMAKE_BINARY_DIR}/doc/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # A Debian package where Debian's tools are at hand: dpkg-shlibdeps computes
  # the dependencies from what the program links. A cross build gets a tar.
  find_program(TAGLOOM_SHLIBDEPS dpkg-shlibdeps)
  if(TAGLOOM_SHLIBDEPS AND NOT CMAKE_CROSSCOMPILING)
    set(CPACK_GENERATOR DEB)
  else()
    set(CPACK_GENERATOR TGZ)
  endif()
endif()

set(CPACK_PACKAGE_NAME tagloom)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "tagloom developers")
set(CPACK_PACKAGE_CONTACT "${TAGLOOM_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TAGLOOM_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "re-indent HTML, embedded scripts and server blocks")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis line is the summary above; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"tagloom is a console filter that re-indents HTML pages and PHP-style
templates: listed tags open and close indentation levels or get lines of
their own, verbatim elements and comments pass through, and the code of
script elements and server blocks is laid out by brace level. Every byte
other than the re-laid whitespace passes through unchanged.

It works as an editor's text filter, on files and folders in place, and as
a layout check in CI.")

include(CPack)
