# Tests that run a program of the system (a validator, a linter). The program is looked up when
# the test runs, not when the build is configured: where it is missing the test reports itself
# skipped, naming what to install, so a build with fewer tools passes with skips instead of
# failing or quietly testing less.

# The exit status with which a test says it skipped (the one Automake uses too).
set(ZARP2_SKIP_STATUS 77)

# zarp2_tool_test(NAME PACKAGE PROGRAM [ARGUMENT...]): the test NAME runs PROGRAM, which the
# Debian package PACKAGE installs, with the ARGUMENTs.
function(zarp2_tool_test name package)
  add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/run-tool.sh ${package} ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${ZARP2_SKIP_STATUS})
endfunction()
