# The Debian package, made by "cpack -G DEB" in the build folder: q7ana_<VERSION>_<arch>.deb,
# installed to /usr. The tools need Debian's runtime libraries (and node for q7plot); building
# programs of one's own against the library needs the compiler and the -dev packages, which the
# package recommends.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME q7ana)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "analysis program of the Q7 lab experiment, its tools and its ROOT file library")
set(CPACK_PACKAGE_DESCRIPTION
    "q7ana reads a text file of events of the Q7 lab experiment, fills the histograms N_cls and
mu_px and writes them into a ROOT file. q7gen simulates events, q7root looks inside ROOT files
of histograms (ls, print, draw, diff, check), q7plot draws them as pictures and as an
interactive page. The ROOT file library (headers, static libraries, q7-config and the CMake
package Q7) builds analysis programs of one's own.")
set(CPACK_PACKAGE_CONTACT "Q7 lab <q7-lab@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libgcc-s1, libstdc++6, zlib1g, liblzma5, liblz4-1, libzstd1, libxxhash0, libnlopt0, libmuparser2v5, libgomp1, nodejs")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "g++, zlib1g-dev, liblzma-dev, liblz4-dev, libzstd-dev, libxxhash-dev, librsvg2-bin, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, bash-completion, man-db")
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
set(CPACK_DEBIAN_FILE_NAME q7ana_${PROJECT_VERSION}_${q7_arch}.deb)
include(CPack)
