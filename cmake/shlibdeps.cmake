# Run by cpack once the packages' files are staged (CPACK_PRE_BUILD_SCRIPTS): q7ana's Depends
# gain the shared libraries that its ELF files need, as dpkg-shlibdeps names them (with the
# versions they need). It looks at the ELF files only, found by their first bytes in-process,
# where CPack's own SHLIBDEPS runs the file program once for each of the thousands of files of
# the node modules.
#   CPACK_Q7_DPKG_SHLIBDEPS: dpkg-shlibdeps (set by cmake/package.cmake)
set(stage "${CPACK_TEMPORARY_DIRECTORY}/tools")
if(NOT IS_DIRECTORY "${stage}")
  message(FATAL_ERROR "shlibdeps.cmake: no staged files of q7ana in ${stage}")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${stage}/*")
set(elf "")
foreach(f ${files})
  if(NOT IS_SYMLINK "${f}")
    file(READ "${f}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND elf "${f}")
    endif()
  endif()
endforeach()
if(NOT elf)
  message(FATAL_ERROR "shlibdeps.cmake: q7ana has no ELF file in ${stage}")
endif()
# dpkg-shlibdeps wants a debian/control where it runs
set(work "${CPACK_TOPLEVEL_DIRECTORY}/q7-shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND env LC_ALL=C "${CPACK_Q7_DPKG_SHLIBDEPS}" -O ${elf}
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps on q7ana's programs failed (status ${status}): ${err}")
endif()
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
message(STATUS "q7ana Depends: ${CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS}")
