# GoogleTest for the test suite. A native build uses the installed package; a cross
# build compiles it from Debian's source copy (package googletest) with the cross
# compiler, since the installed libraries are built for the host.
#
# Sets TAGLOOM_GTEST_DISCOVERY: the arguments to give gtest_discover_tests. A cross
# build lists its tests when ctest starts (PRE_TEST), not after linking, so that
# `cmake --build` makes the .exe files without Wine; only ctest needs it.

if(CMAKE_CROSSCOMPILING)
  set(TAGLOOM_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest sources compiled for a cross build (Debian: apt-get install googletest)")
  if(NOT EXISTS "${TAGLOOM_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in ${TAGLOOM_GOOGLETEST_SOURCE}: "
                        "apt-get install googletest, or set TAGLOOM_GOOGLETEST_SOURCE")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Built only as far as the tests link it; nothing of it is installed. Built
  # plainly, without the program's link-time optimisation.
  set(tagloom_lto "${CMAKE_INTERPROCEDURAL_OPTIMIZATION}")
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION OFF)
  add_subdirectory("${TAGLOOM_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION "${tagloom_lto}")
  set(TAGLOOM_GTEST_DISCOVERY DISCOVERY_MODE PRE_TEST)
else()
  find_package(GTest REQUIRED)
  set(TAGLOOM_GTEST_DISCOVERY)
endif()
include(GoogleTest)
