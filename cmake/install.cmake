# Install rules, in two components that are the two Debian packages (cmake/package.cmake):
#   tools  (q7ana): the tools in bin/, their man pages and bash completion, the sample in
#          share/q7ana, q7plot with its node modules in lib/q7ana (a native module is among them),
#          the docs with the examples and the pages they link to in share/doc/q7ana;
#   dev    (libq7rootio-dev): the library's headers flat in include/q7, its static libraries in
#          lib/ with the CMake package Q7 (lib/cmake/Q7), q7-config with its man page and
#          completion.
# Every install rule that names no component is a tool's (CMAKE_INSTALL_DEFAULT_COMPONENT_NAME
# is set before the tools' folders), so a new tool lands in q7ana without an edit here.
# Every installed file finds the others relative to its own place, so the tree works under any
# prefix and moved as a whole.

set(Q7_INSTALL_BINDIR bin)
set(Q7_INSTALL_LIBDIR lib)
set(Q7_INSTALL_INCLUDEDIR include/q7)
set(Q7_INSTALL_CMAKEDIR ${Q7_INSTALL_LIBDIR}/cmake/Q7)
set(Q7_INSTALL_DATADIR share/q7ana)
set(Q7_INSTALL_PRIVLIBDIR lib/q7ana)
set(Q7_INSTALL_MANDIR share/man/man1)
set(Q7_INSTALL_COMPLETIONDIR share/bash-completion/completions)
# Debian's doc folder is named after the package.
set(Q7_INSTALL_DOCDIR share/doc/q7ana)
set(Q7_INSTALL_DEV_DOCDIR share/doc/libq7rootio-dev)

include(CMakePackageConfigHelpers)

# _q7_link_closure(<out> <target>): <target> and every target of this project it links, directly
# or through the others, each once, a target before the ones it builds on.
function(_q7_link_closure out target)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(links ${t} LINK_LIBRARIES)
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS links ilinks)
      if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(item "${CMAKE_MATCH_1}")
      endif()
      if(TARGET "${item}")
        get_target_property(imported ${item} IMPORTED)
        get_target_property(type ${item} TYPE)
        if(NOT imported AND type STREQUAL "STATIC_LIBRARY")
          list(APPEND pending ${item})
        endif()
      endif()
    endforeach()
  endwhile()
  # link order: a target before those it links (a topological order of the walk's targets)
  set(placed "")
  set(left ${seen})
  while(left)
    set(progress OFF)
    foreach(t ${left})
      # t may go next when no target still left links it
      set(linked_by_left OFF)
      foreach(u ${left})
        if(NOT u STREQUAL t)
          get_target_property(ulinks ${u} LINK_LIBRARIES)
          get_target_property(uilinks ${u} INTERFACE_LINK_LIBRARIES)
          foreach(item IN LISTS ulinks uilinks)
            if(item STREQUAL t OR item STREQUAL "$<LINK_ONLY:${t}>")
              set(linked_by_left ON)
            endif()
          endforeach()
        endif()
      endforeach()
      if(NOT linked_by_left)
        list(APPEND placed ${t})
        list(REMOVE_ITEM left ${t})
        set(progress ON)
        break()
      endif()
    endforeach()
    if(NOT progress)
      message(FATAL_ERROR "the libraries ${left} link each other in a cycle")
    endif()
  endwhile()
  set(${out} ${placed} PARENT_SCOPE)
endfunction()

# _q7_system_library(<out-name> <out-paths> <item>): what a system library that a layer links
# is called on the link line (z for libz.so) and the files it stands for; <item> is a path, an
# imported target (ZLIB::ZLIB, NLopt::nlopt, PkgConfig::MUPARSER) or a bare name (-lfoo, foo).
function(_q7_system_library out_name out_paths item)
  set(paths "")
  if(TARGET "${item}")
    get_target_property(type ${item} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      # the location without a configuration, or that of one the target was exported with
      # (Debian's packages export theirs for the configuration "None")
      get_target_property(configs ${item} IMPORTED_CONFIGURATIONS)
      set(props IMPORTED_LOCATION)
      foreach(c IN LISTS configs)
        string(TOUPPER "${c}" c)
        list(APPEND props IMPORTED_LOCATION_${c})
      endforeach()
      foreach(p ${props})
        get_target_property(loc ${item} ${p})
        if(loc)
          list(APPEND paths ${loc})
          break()
        endif()
      endforeach()
    endif()
    if(NOT paths)
      # an interface target (pkg-config's) stands for the libraries it links
      get_target_property(ilinks ${item} INTERFACE_LINK_LIBRARIES)
      foreach(l IN LISTS ilinks)
        if(IS_ABSOLUTE "${l}")
          list(APPEND paths ${l})
        endif()
      endforeach()
    endif()
    if(NOT paths)
      message(FATAL_ERROR "the library target ${item} names no library file to install against")
    endif()
    list(GET paths 0 first)
  elseif(IS_ABSOLUTE "${item}")
    set(first "${item}")
    set(paths "${item}")
  elseif(item MATCHES "::")
    message(FATAL_ERROR "the library target ${item} that a layer links is not seen at the top of "
                        "the project; find it with find_package (whose targets are global here) "
                        "or pkg_check_modules(... IMPORTED_TARGET GLOBAL)")
  else()
    string(REGEX REPLACE "^-l" "" bare "${item}")
    set(${out_name} ${bare} PARENT_SCOPE)
    set(${out_paths} "" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(file "${first}" NAME)
  string(REGEX REPLACE "^lib([^.]+)\\..*$" "\\1" name "${file}")
  set(${out_name} ${name} PARENT_SCOPE)
  set(${out_paths} ${paths} PARENT_SCOPE)
endfunction()

# q7_install_library(<target>): installs the static library <target> and every library of this
# project it links (found from the targets themselves, so a new layer installs without an edit),
# the headers of each one's public include folders, the CMake package Q7 exporting them as
# Q7::<target> in one export set, and q7-config. A system library that a layer links (by its
# path, as an imported target or by name) becomes Q7::<name>, which the installed package finds
# again on the user's machine, and -l<name> in q7-config.
function(q7_install_library library)
  _q7_link_closure(targets ${library})
  set(system_libs "")
  set(system_files "")
  set(header_dirs "")
  foreach(t ${targets})
    # libq7<target>.a, so that a name such as "bytes" does not claim /usr/lib/libbytes.a.
    set_target_properties(${t} PROPERTIES ARCHIVE_OUTPUT_NAME q7${t} EXPORT_NAME ${t})

    # The source folders a target publishes are for the build only; installed, the headers
    # live in include/q7. Those inside this project are the folders whose headers install.
    get_target_property(includes ${t} INTERFACE_INCLUDE_DIRECTORIES)
    set(wrapped "")
    if(includes)
      foreach(dir ${includes})
        if(IS_ABSOLUTE "${dir}")
          list(APPEND wrapped "$<BUILD_INTERFACE:${dir}>")
          string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/" at)
          if(at EQUAL 0)
            list(APPEND header_dirs "${dir}")
          endif()
        else()
          list(APPEND wrapped "${dir}")
        endif()
      endforeach()
    endif()
    list(APPEND wrapped "$<INSTALL_INTERFACE:${Q7_INSTALL_INCLUDEDIR}>")
    set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${wrapped}")

    # System libraries: the build keeps what it linked, the installed package names the
    # imported target Q7::<name> instead.
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    set(rewritten "")
    if(links)
      foreach(item ${links})
        set(inner "${item}")
        set(link_only OFF)
        if(inner MATCHES "^\\$<LINK_ONLY:(.*)>$")
          set(inner "${CMAKE_MATCH_1}")
          set(link_only ON)
        endif()
        set(ours OFF)
        if(TARGET "${inner}")
          get_target_property(imported ${inner} IMPORTED)
          if(NOT imported)
            set(ours ON)
          endif()
        endif()
        if(ours OR inner MATCHES "^\\$<" OR inner MATCHES "^-[^l]")
          list(APPEND rewritten "${item}")
          continue()
        endif()
        _q7_system_library(name paths "${inner}")
        list(APPEND system_libs ${name})
        list(APPEND system_files ${paths})
        if(paths)
          set(new "$<BUILD_INTERFACE:${inner}>$<INSTALL_INTERFACE:Q7::${name}>")
        else()
          set(new "${name}")
        endif()
        if(link_only)
          set(new "$<LINK_ONLY:${new}>")
        endif()
        list(APPEND rewritten "${new}")
      endforeach()
      set_target_properties(${t} PROPERTIES INTERFACE_LINK_LIBRARIES "${rewritten}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES system_libs)
  list(REMOVE_DUPLICATES header_dirs)

  install(TARGETS ${targets} EXPORT Q7Targets
          ARCHIVE DESTINATION ${Q7_INSTALL_LIBDIR} COMPONENT dev)
  install(EXPORT Q7Targets NAMESPACE Q7:: DESTINATION ${Q7_INSTALL_CMAKEDIR} COMPONENT dev)

  # The headers of every installed layer's folder, side by side (they include each other by
  # their bare names); two of one name would overwrite each other, so they are refused here.
  set(headers "")
  set(names "")
  foreach(dir ${header_dirs})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.h)
    foreach(h ${found})
      get_filename_component(n "${h}" NAME)
      if(n IN_LIST names)
        message(FATAL_ERROR "two library headers are named ${n} (one is ${h}); they are "
                            "installed side by side in include/q7, so give one another name")
      endif()
      list(APPEND names ${n})
      list(APPEND headers ${h})
    endforeach()
  endforeach()
  install(FILES ${headers} DESTINATION ${Q7_INSTALL_INCLUDEDIR} COMPONENT dev)

  set(Q7_SYSTEM_LIBRARIES "${system_libs}")
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Q7Config.cmake.in
                                ${PROJECT_BINARY_DIR}/package/Q7Config.cmake
                                INSTALL_DESTINATION ${Q7_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/Q7ConfigVersion.cmake
                                   VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/Q7Config.cmake
                ${PROJECT_BINARY_DIR}/package/Q7ConfigVersion.cmake
          DESTINATION ${Q7_INSTALL_CMAKEDIR} COMPONENT dev)

  # q7-config: what "g++ ana.cpp $(q7-config --cflags --libs)" needs.
  set(Q7_CONFIG_LIBS "")
  foreach(t ${targets})
    string(APPEND Q7_CONFIG_LIBS " -lq7${t}")
  endforeach()
  foreach(name ${system_libs})
    string(APPEND Q7_CONFIG_LIBS " -l${name}")
  endforeach()
  string(STRIP "${Q7_CONFIG_LIBS}" Q7_CONFIG_LIBS)
  configure_file(${PROJECT_SOURCE_DIR}/scripts/q7-config.in ${PROJECT_BINARY_DIR}/package/q7-config
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/package/q7-config DESTINATION ${Q7_INSTALL_BINDIR}
          COMPONENT dev)
  # the files of the library's system libraries, for the package's Depends (cmake/package.cmake)
  list(REMOVE_DUPLICATES system_files)
  set_property(GLOBAL PROPERTY Q7_SYSTEM_LIBRARY_FILES "${system_files}")
endfunction()

# q7plot: the node program and its production modules under lib/q7ana/tools/q7plot (the same
# place relative to VERSION as in the source tree; lib, since a node module is native code),
# started by a wrapper in bin/. The whole folder but its node modules, which follow below, and
# anything of the tests.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/q7plot/
        DESTINATION ${Q7_INSTALL_PRIVLIBDIR}/tools/q7plot COMPONENT tools
        USE_SOURCE_PERMISSIONS
        PATTERN node_modules EXCLUDE PATTERN test EXCLUDE PATTERN tests EXCLUDE)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/q7plot-wrapper RENAME q7plot
        DESTINATION ${Q7_INSTALL_BINDIR} COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/VERSION DESTINATION ${Q7_INSTALL_PRIVLIBDIR} COMPONENT tools)
# The node modules are taken as they are at install time, when there are any, without the
# packages the lock file marks as development-only and without their own linters' settings;
# their files are read-only data to node (the native module is loaded, not run), so none is
# installed executable. JSROOT's wingding.ttf is Microsoft's Wingdings ("All Rights Reserved"),
# which is not ours to pass on: it stays out (JSROOT needs it only for ROOT's text font 14 in
# a PDF).
install(CODE "
  set(src \"${PROJECT_SOURCE_DIR}/tools/q7plot\")
  if(EXISTS \"\${src}/node_modules\")
    set(excludes PATTERN .installed-from-lock EXCLUDE PATTERN .bin EXCLUDE
                 REGEX \"/[.]eslintrc[^/]*$\" EXCLUDE
                 REGEX \"/node_modules/jsroot/fonts/wingding[.]ttf$\" EXCLUDE)
    file(READ \"\${src}/package-lock.json\" lock)
    string(JSON count ERROR_VARIABLE no_packages LENGTH \"\${lock}\" packages)
    if(NOT no_packages AND count GREATER 0)
      math(EXPR last \"\${count} - 1\")
      foreach(i RANGE \${last})
        string(JSON key MEMBER \"\${lock}\" packages \${i})
        string(JSON q7_dev_only ERROR_VARIABLE no_dev GET \"\${lock}\" packages \"\${key}\" dev)
        if(NOT no_dev AND q7_dev_only AND key MATCHES \"^node_modules/\")
          string(REGEX REPLACE \"^node_modules/\" \"\" dir \"\${key}\")
          list(APPEND excludes REGEX \"/node_modules/\${dir}(/|$)\" EXCLUDE)
        endif()
      endforeach()
    endif()
    file(INSTALL \"\${src}/node_modules\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${Q7_INSTALL_PRIVLIBDIR}/tools/q7plot\"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                               WORLD_READ WORLD_EXECUTE
         \${excludes})
  else()
    message(STATUS \"q7plot: no node modules in \${src} (npm ci --ignore-scripts there first);\"
                   \" the installed q7plot needs them\")
  endif()
" COMPONENT tools)

# The sample and the completion (bash-completion loads a command's completion from the file
# named after it).
install(FILES ${PROJECT_SOURCE_DIR}/data/sample.dat DESTINATION ${Q7_INSTALL_DATADIR}
        COMPONENT tools)
foreach(tool q7root q7plot q7gen)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/q7ana.bash RENAME ${tool}
          DESTINATION ${Q7_INSTALL_COMPLETIONDIR} COMPONENT tools)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/completion/q7ana.bash RENAME q7-config
        DESTINATION ${Q7_INSTALL_COMPLETIONDIR} COMPONENT dev)

# The man pages, compressed as Debian has them (gzip -n: no name or time stamp inside, so the
# package is the same from one build to the next); q7-config's goes with the library.
file(GLOB q7_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
set(q7_man_gz "")
foreach(page ${q7_man_pages})
  get_filename_component(name "${page}" NAME)
  set(gz ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${gz}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                     COMMAND gzip -9nc ${page} > ${gz}
                     DEPENDS ${page} VERBATIM)
  list(APPEND q7_man_gz ${gz})
  if(name STREQUAL "q7-config.1")
    install(FILES ${gz} DESTINATION ${Q7_INSTALL_MANDIR} COMPONENT dev)
  else()
    install(FILES ${gz} DESTINATION ${Q7_INSTALL_MANDIR} COMPONENT tools)
  endif()
endforeach()

# The Debian changelog, compressed the same way, in each package's doc folder (a package built
# from its own source, "native", calls it changelog.gz).
set(q7_changelog_gz ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${q7_changelog_gz}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/cmake/debian/changelog > ${q7_changelog_gz}
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
add_custom_target(q7_package_files ALL DEPENDS ${q7_man_gz} ${q7_changelog_gz})
install(FILES ${q7_changelog_gz} DESTINATION ${Q7_INSTALL_DOCDIR} COMPONENT tools)
install(FILES ${q7_changelog_gz} DESTINATION ${Q7_INSTALL_DEV_DOCDIR} COMPONENT dev)

# The copyright files: the library's as it stands; q7ana's with a paragraph for each node module
# installed with q7plot, written at install time from the modules themselves.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/libq7rootio-dev.copyright RENAME copyright
        DESTINATION ${Q7_INSTALL_DEV_DOCDIR} COMPONENT dev)
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\"
                    -DTEMPLATE=${PROJECT_SOURCE_DIR}/cmake/debian/q7ana.copyright.in
                    -DQ7PLOT=${PROJECT_SOURCE_DIR}/tools/q7plot
                    \"-DOUT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${Q7_INSTALL_DOCDIR}/copyright\"
                    -P ${PROJECT_SOURCE_DIR}/cmake/copyright.cmake
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"the copyright file of q7ana could not be written\")
  endif()
" COMPONENT tools)

# q7ana's lintian overrides, each with its reason, where lintian looks for them (the library's
# package needs none).
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/q7ana.lintian-overrides RENAME q7ana
        DESTINATION share/lintian/overrides COMPONENT tools)
# The library's README, for those who have only the library's package.
install(FILES ${PROJECT_SOURCE_DIR}/lib/rootio/README.md DESTINATION ${Q7_INSTALL_DEV_DOCDIR}
        COMPONENT dev)

# The docs as in the source tree: the README, the guides in docs/, and what they point to (the
# examples, the library's README), so that their links hold in the installed folder too.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${Q7_INSTALL_DOCDIR} COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/data/README.md RENAME README.sample.md
        DESTINATION ${Q7_INSTALL_DOCDIR} COMPONENT tools)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${Q7_INSTALL_DOCDIR}/docs
        COMPONENT tools)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${Q7_INSTALL_DOCDIR}/examples
        COMPONENT tools PATTERN "build*" EXCLUDE)
file(GLOB_RECURSE q7_library_readmes CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/lib/*README.md)
foreach(readme ${q7_library_readmes})
  get_filename_component(dir "${readme}" DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${readme} DESTINATION ${Q7_INSTALL_DOCDIR}/${dir}
          COMPONENT tools)
endforeach()
