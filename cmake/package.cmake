# The Debian packages, made by "cpack -G DEB" in the build folder, installed to /usr, one for
# each install component (cmake/install.cmake), split as Debian splits a program and its
# library:
#   q7ana_<VERSION>_<arch>.deb            the tools, their man pages and completion, the sample,
#                                         q7plot, the docs and examples; recommends the library
#   libq7rootio-dev_<VERSION>_<arch>.deb  the headers, static libraries, CMake package Q7 and
#                                         q7-config; depends on the -dev packages of the system
#                                         libraries its link line names, and on g++
# The version is VERSION's, a package built from its own source (Debian's "native" form), whose
# history is cmake/debian/changelog.
set(Q7_PACKAGE_MAINTAINER "q7ana developers <q7ana-devel@example.org>"
    CACHE STRING "The Maintainer of the Debian packages, \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools dev)
set(CPACK_PACKAGE_NAME q7ana)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${Q7_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${Q7_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

# The first line is the synopsis, the rest Debian's extended description (lines under 80).
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME q7ana)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "analysis program of the Q7 lab experiment and its tools
q7ana reads a text file of events of the Q7 lab experiment, fills the
histograms N_cls and mu_px and writes them into a ROOT file. q7gen
simulates events (and energy scans of the Z line shape), q7root looks
inside ROOT files (ls, print, draw, diff, check, add), q7plot draws
them as pictures and as an interactive page through JSROOT.
.
The library for programs of one's own against ROOT's classes is in
libq7rootio-dev.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libq7rootio-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "ROOT file library of q7ana, with ROOT's class names
The headers (TFile.h, TH1F.h, TTree.h, ...), static libraries, the
CMake package Q7 and q7-config, for analysis programs of one's own
that read and write ROOT files with ROOT's calls:
.
  g++ ana.cpp $(q7-config --cflags --libs) -o ana
.
or find_package(Q7) and Q7::rootio in CMake.")

find_program(Q7_DPKG dpkg)
set(q7_arch amd64)
if(CMAKE_CROSSCOMPILING)
  # The target's architecture in Debian's words, not the build machine's.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(q7_arch arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(q7_arch amd64)
  else()
    set(q7_arch ${CMAKE_SYSTEM_PROCESSOR})
  endif()
elseif(Q7_DPKG)
  execute_process(COMMAND ${Q7_DPKG} --print-architecture OUTPUT_VARIABLE q7_arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${q7_arch})

# q7ana: the shared libraries its programs load, as dpkg-shlibdeps finds them (with the versions
# they need; cmake/shlibdeps.cmake, run by cpack on the staged files), and node for q7plot.
# Without dpkg-shlibdeps, the libraries of today's tools.
find_program(Q7_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(Q7_DPKG_SHLIBDEPS AND NOT CMAKE_CROSSCOMPILING)
  set(CPACK_Q7_DPKG_SHLIBDEPS ${Q7_DPKG_SHLIBDEPS})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/shlibdeps.cmake)
  # libgomp1: muparser's OpenMP runtime, which the programs load through it
  set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "nodejs, libgomp1")
else()
  set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
      "libc6, libgcc-s1, libstdc++6, zlib1g, liblzma5, liblz4-1, libzstd1, libxxhash0, libnlopt0, libmuparser2v5, libgomp1, nodejs")
endif()
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS
    "libq7rootio-dev (= ${PROJECT_VERSION}), librsvg2-bin, fonts-liberation2")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SUGGESTS "bash-completion, man-db")

# libq7rootio-dev: the -dev package of each system library it links, the one that owns the file
# the build linked (dpkg -S), so that a library a layer adds comes along without an edit here;
# where dpkg cannot say (a library from elsewhere), the package is named after the file.
get_property(q7_system_files GLOBAL PROPERTY Q7_SYSTEM_LIBRARY_FILES)
set(q7_dev_depends "")
foreach(file ${q7_system_files})
  set(owner "")
  # the link-time name beside the file (libnlopt.so beside libnlopt.so.0.11.1) is the -dev
  # package's; the versioned file is the runtime package's
  get_filename_component(dir "${file}" DIRECTORY)
  get_filename_component(name "${file}" NAME)
  string(REGEX REPLACE "^(lib[^.]+)\\..*$" "\\1" stem "${name}")
  if(EXISTS "${dir}/${stem}${CMAKE_SHARED_LIBRARY_SUFFIX}")
    set(file "${dir}/${stem}${CMAKE_SHARED_LIBRARY_SUFFIX}")
  endif()
  if(Q7_DPKG)
    execute_process(COMMAND ${Q7_DPKG} -S "${file}" OUTPUT_VARIABLE said ERROR_QUIET
                    RESULT_VARIABLE status)
    if(status EQUAL 0)
      string(REGEX REPLACE "[:,].*" "" owner "${said}")
    endif()
  endif()
  if(NOT owner)
    get_filename_component(name "${file}" NAME)
    string(REGEX REPLACE "^lib([^.]+)\\..*$" "lib\\1-dev" owner "${name}")
  endif()
  list(APPEND q7_dev_depends ${owner})
endforeach()
list(REMOVE_DUPLICATES q7_dev_depends)
list(SORT q7_dev_depends)
list(PREPEND q7_dev_depends g++)
list(JOIN q7_dev_depends ", " CPACK_DEBIAN_DEV_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "q7ana (= ${PROJECT_VERSION}), cmake")
include(CPack)
