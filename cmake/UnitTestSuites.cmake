# Run by ctest before it runs anything (TEST_INCLUDE_FILES): one ctest entry per GoogleTest
# suite of a unit-test binary, "unit.TARGET.SUITE", so that `ctest -R Surface` finds the
# Surface suites. The suites are listed from the built binary, so a new suite needs no
# edit here. Set by the file that includes this one: ZENSORA_UNIT_TARGET,
# ZENSORA_UNIT_BINARY, ZENSORA_UNIT_ENVIRONMENT (NAME=VALUE list), ZENSORA_UNIT_TIMEOUT.

set(prefix "unit.${ZENSORA_UNIT_TARGET}")

# A binary that is not built, or cannot list its cases, is one failing entry.
function(zensora_failing_entry name why)
  add_test("${prefix}.${name}" "${CMAKE_COMMAND}" -E echo "${why}")
  set_tests_properties("${prefix}.${name}" PROPERTIES WILL_FAIL TRUE)
endfunction()

if(NOT EXISTS "${ZENSORA_UNIT_BINARY}")
  zensora_failing_entry(not_built "${ZENSORA_UNIT_BINARY} is not built")
  return()
endif()

foreach(setting IN LISTS ZENSORA_UNIT_ENVIRONMENT)
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${setting}")
  set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endforeach()
execute_process(COMMAND "${ZENSORA_UNIT_BINARY}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  zensora_failing_entry(not_listed "${ZENSORA_UNIT_BINARY} --gtest_list_tests: ${errors}")
  return()
endif()

# A suite's line is "Suite." or "Prefix/Suite." (its cases follow, indented); lines
# before the first suite come from gtest_main.
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  string(REPLACE "/" "." name "${suite}")
  add_test("${prefix}.${name}" "${ZENSORA_UNIT_BINARY}" "--gtest_filter=${suite}.*")
  # A skipped case shows its suite as skipped, never as passed.
  set_tests_properties("${prefix}.${name}" PROPERTIES
    ENVIRONMENT "${ZENSORA_UNIT_ENVIRONMENT}"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    TIMEOUT "${ZENSORA_UNIT_TIMEOUT}")
endforeach()
