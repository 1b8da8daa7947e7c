# Read by ctest itself, each time it runs the tests: the programs and modules that some tests skip
# without. Each one that is missing becomes a test of its own, named after what is missing, which
# tests skip for it and what installs it, so that the summary's list of tests that did not run
# says why. That test is skipped too, unless CI is set to true (as ./run-tests does): there it
# fails, since a CI run must have every dependency.
#   q7_source_dir, q7_cmake: the source tree and cmake (set by the file that includes this one)

string(TOLOWER "$ENV{CI}" q7_ci)
if(q7_ci STREQUAL "true" OR q7_ci STREQUAL "1" OR q7_ci STREQUAL "yes")
  set(q7_ci_run TRUE)
else()
  set(q7_ci_run FALSE)
endif()

# Whether any of the names is a program on the PATH.
function(q7_on_path var)
  string(REPLACE ":" ";" dirs "$ENV{PATH}")
  foreach(dir ${dirs})
    foreach(name ${ARGN})
      if(NOT IS_DIRECTORY "${dir}/${name}" AND EXISTS "${dir}/${name}")
        set(${var} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

# q7_dependency(<present> <what is missing> <what skips> <what to do>)
function(q7_dependency present what skipped fix)
  if(present)
    return()
  endif()
  set(name "missing ${what}: ${skipped} skipped; ${fix}")
  if(q7_ci_run)
    add_test("${name}" "${q7_cmake}" -E echo "CI=true: ${what} is required")
    set_tests_properties("${name}" PROPERTIES WILL_FAIL TRUE LABELS dependencies)
  else()
    add_test("${name}" "${q7_cmake}" -E echo "SKIP: ${what} is missing")
    set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP:" LABELS dependencies)
  endif()
endfunction()

set(q7_install "run scripts/install-deps --tests")
q7_on_path(q7_node node)
q7_dependency(${q7_node} "node" "the plot, page, JSROOT, q7plot option and canvas example tests" "${q7_install}")
if(EXISTS "${q7_source_dir}/tools/q7plot/node_modules/jsroot")
  set(q7_jsroot TRUE)
else()
  set(q7_jsroot FALSE)
endif()
q7_dependency(${q7_jsroot} "tools/q7plot/node_modules (JSROOT)" "the plot, page and JSROOT tests"
              "${q7_install}")
q7_on_path(q7_chromium chromium chromium-browser)
q7_dependency(${q7_chromium} "chromium" "the page test" "${q7_install}")
q7_on_path(q7_rsvg rsvg-convert)
q7_dependency(${q7_rsvg} "rsvg-convert" "the PNG and PDF checks of the plot and page tests, and the canvas example"
              "${q7_install}")
q7_on_path(q7_script script)
q7_dependency(${q7_script} "script (util-linux)" "the terminal rows of the option tests"
              "install Debian's bsdutils")
q7_on_path(q7_lintian lintian)
q7_dependency(${q7_lintian} "lintian" "the package test's lintian check of both packages"
              "${q7_install}")
