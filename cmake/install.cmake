# Install rules: the tools in bin/, the library's headers flat in include/q7/, its static
# libraries in lib/ with the CMake package Q7 (lib/cmake/Q7), q7-config, the man pages, the bash
# completion, the docs and the sample in share/. Every installed file finds the others relative
# to its own place, so the tree works under any prefix and moved as a whole.

set(Q7_INSTALL_BINDIR bin)
set(Q7_INSTALL_LIBDIR lib)
set(Q7_INSTALL_INCLUDEDIR include/q7)
set(Q7_INSTALL_CMAKEDIR ${Q7_INSTALL_LIBDIR}/cmake/Q7)
set(Q7_INSTALL_DATADIR share/q7ana)
set(Q7_INSTALL_DOCDIR share/doc/q7ana)
set(Q7_INSTALL_MANDIR share/man/man1)
set(Q7_INSTALL_COMPLETIONDIR share/bash-completion/completions)

include(CMakePackageConfigHelpers)

# q7_install_library(<targets...>): installs the static libraries <targets> (in link order, the
# library users name first, the ones it builds on after it), every header under lib/rootio, the
# CMake package Q7 exporting the targets as Q7::<target> in one export set, and q7-config.
# A system library that a target links by its path (liblz4.so, say) becomes an imported target
# Q7::<name> that the package finds again on the user's machine; ZLIB and LibLZMA are found with
# find_dependency.
function(q7_install_library)
  set(targets ${ARGN})
  set(system_libs "")
  foreach(t ${targets})
    # libq7<target>.a, so that a name such as "bytes" does not claim /usr/lib/libbytes.a.
    set_target_properties(${t} PROPERTIES ARCHIVE_OUTPUT_NAME q7${t} EXPORT_NAME ${t})

    # The source folders a target publishes are for the build only; installed, the headers
    # live in include/q7.
    get_target_property(includes ${t} INTERFACE_INCLUDE_DIRECTORIES)
    set(wrapped "")
    if(includes)
      foreach(dir ${includes})
        if(IS_ABSOLUTE "${dir}")
          list(APPEND wrapped "$<BUILD_INTERFACE:${dir}>")
        else()
          list(APPEND wrapped "${dir}")
        endif()
      endforeach()
    endif()
    list(APPEND wrapped "$<INSTALL_INTERFACE:${Q7_INSTALL_INCLUDEDIR}>")
    set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${wrapped}")

    # System libraries linked by their path: the build keeps the path, the installed package
    # names the imported target Q7::<name> instead.
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    set(rewritten "")
    if(links)
      foreach(item ${links})
        set(path "${item}")
        set(link_only OFF)
        if(path MATCHES "^\\$<LINK_ONLY:(.*)>$")
          set(path "${CMAKE_MATCH_1}")
          set(link_only ON)
        endif()
        if(IS_ABSOLUTE "${path}")
          get_filename_component(file "${path}" NAME)
          string(REGEX REPLACE "^lib([^.]+)\\..*$" "\\1" name "${file}")
          list(APPEND system_libs ${name})
          set(new "$<BUILD_INTERFACE:${path}>$<INSTALL_INTERFACE:Q7::${name}>")
          if(link_only)
            set(new "$<LINK_ONLY:${new}>")
          endif()
          list(APPEND rewritten "${new}")
        else()
          list(APPEND rewritten "${item}")
        endif()
      endforeach()
      set_target_properties(${t} PROPERTIES INTERFACE_LINK_LIBRARIES "${rewritten}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES system_libs)

  install(TARGETS ${targets} EXPORT Q7Targets
          ARCHIVE DESTINATION ${Q7_INSTALL_LIBDIR})
  install(EXPORT Q7Targets NAMESPACE Q7:: DESTINATION ${Q7_INSTALL_CMAKEDIR})

  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/lib/rootio/*.h)
  install(FILES ${headers} DESTINATION ${Q7_INSTALL_INCLUDEDIR})

  set(Q7_SYSTEM_LIBRARIES "${system_libs}")
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Q7Config.cmake.in
                                ${PROJECT_BINARY_DIR}/package/Q7Config.cmake
                                INSTALL_DESTINATION ${Q7_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/Q7ConfigVersion.cmake
                                   VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/Q7Config.cmake
                ${PROJECT_BINARY_DIR}/package/Q7ConfigVersion.cmake
          DESTINATION ${Q7_INSTALL_CMAKEDIR})

  # q7-config: what "g++ ana.cpp $(q7-config --cflags --libs)" needs.
  set(Q7_CONFIG_LIBS "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      string(APPEND Q7_CONFIG_LIBS " -lq7${t}")
    endif()
  endforeach()
  string(APPEND Q7_CONFIG_LIBS " -lz -llzma")
  foreach(name ${system_libs})
    string(APPEND Q7_CONFIG_LIBS " -l${name}")
  endforeach()
  string(STRIP "${Q7_CONFIG_LIBS}" Q7_CONFIG_LIBS)
  configure_file(${PROJECT_SOURCE_DIR}/scripts/q7-config.in ${PROJECT_BINARY_DIR}/package/q7-config
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/package/q7-config DESTINATION ${Q7_INSTALL_BINDIR})
endfunction()

# q7plot: the node program and its production modules under share/q7ana/tools/q7plot (the same
# place relative to VERSION as in the source tree), started by a wrapper in bin/.
# The whole folder but its node modules, which follow below, and anything of the tests.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/q7plot/ DESTINATION ${Q7_INSTALL_DATADIR}/tools/q7plot
        USE_SOURCE_PERMISSIONS
        PATTERN node_modules EXCLUDE PATTERN test EXCLUDE PATTERN tests EXCLUDE)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/q7plot-wrapper RENAME q7plot
        DESTINATION ${Q7_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/VERSION DESTINATION ${Q7_INSTALL_DATADIR})
# The node modules are taken as they are at install time, when there are any, without the
# packages the lock file marks as development-only.
install(CODE "
  set(src \"${PROJECT_SOURCE_DIR}/tools/q7plot\")
  if(EXISTS \"\${src}/node_modules\")
    set(excludes PATTERN .installed-from-lock EXCLUDE)
    file(READ \"\${src}/package-lock.json\" lock)
    string(JSON count ERROR_VARIABLE no_packages LENGTH \"\${lock}\" packages)
    if(NOT no_packages AND count GREATER 0)
      math(EXPR last \"\${count} - 1\")
      foreach(i RANGE \${last})
        string(JSON key MEMBER \"\${lock}\" packages \${i})
        string(JSON dev ERROR_VARIABLE no_dev GET \"\${lock}\" packages \"\${key}\" dev)
        if(NOT no_dev AND dev AND key MATCHES \"^node_modules/\")
          string(REGEX REPLACE \"^node_modules/\" \"\" dir \"\${key}\")
          list(APPEND excludes REGEX \"/node_modules/\${dir}(/|$)\" EXCLUDE)
        endif()
      endforeach()
    endif()
    file(INSTALL \"\${src}/node_modules\" USE_SOURCE_PERMISSIONS
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${Q7_INSTALL_DATADIR}/tools/q7plot\" \${excludes})
  else()
    message(STATUS \"q7plot: no node modules in \${src} (npm ci --ignore-scripts there first);\"
                   \" the installed q7plot needs them\")
  endif()
")

# The sample, the man pages, the completion, the docs.
install(FILES ${PROJECT_SOURCE_DIR}/data/sample.dat DESTINATION ${Q7_INSTALL_DATADIR})
file(GLOB q7_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${q7_man_pages} DESTINATION ${Q7_INSTALL_MANDIR})
# bash-completion loads a command's completion from the file named after it.
foreach(tool q7root q7plot q7gen q7-config)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/q7ana.bash RENAME ${tool}
          DESTINATION ${Q7_INSTALL_COMPLETIONDIR})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${Q7_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/README.md RENAME README.sample.md
        DESTINATION ${Q7_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${Q7_INSTALL_DOCDIR}/docs)
