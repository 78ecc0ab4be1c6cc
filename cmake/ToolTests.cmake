# Tests that run a program of the system (a validator, a linter): where the program is missing
# the test is still listed and reports itself skipped, naming what to install, so that a build
# with fewer tools passes with skips instead of failing or quietly testing less.

# zarp2_tool_test(NAME VARIABLE WHAT COMMAND ...): the test NAME runs COMMAND when the program
# find_program put in VARIABLE was found; WHAT names the program and its Debian package.
function(zarp2_tool_test name variable what)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "COMMAND")
  if(${variable})
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
  else()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: missing programs: ${what} (scripts/install-deps.sh installs them)")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^SKIPPED: ")
  endif()
endfunction()

# The exit status with which a test script says it skipped (the one Automake uses too).
set(ZARP2_SKIP_STATUS 77)
