# Read by ctest before it runs anything (a test include file written by zkv_add_gtests in
# tests/CMakeLists.txt): lists the tests of one program and adds a ctest entry per test
# suite, which runs the suite's tests in one process (--gtest_filter=Suite.*). A test
# named in the program's own-process list keeps an entry, and a process, of its own.
# Expects ZKV_GT_PROGRAM, ZKV_GT_OWN (full names Suite.Test, or Suite.* for a whole suite),
# ZKV_GT_ENVIRONMENT, ZKV_GT_TIMEOUT (seconds for one test) and ZKV_GT_LIST_TIMEOUT.

cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)

get_filename_component(zkv_gt_name "${ZKV_GT_PROGRAM}" NAME)
if(NOT EXISTS "${ZKV_GT_PROGRAM}")
  add_test("${zkv_gt_name}_NOT_BUILT" "${ZKV_GT_PROGRAM}")
  cmake_policy(POP)
  return()
endif()

execute_process(COMMAND "${ZKV_GT_PROGRAM}" --gtest_list_tests
  TIMEOUT ${ZKV_GT_LIST_TIMEOUT}
  OUTPUT_VARIABLE zkv_gt_listing ERROR_VARIABLE zkv_gt_errors RESULT_VARIABLE zkv_gt_result)
if(NOT zkv_gt_result EQUAL 0)
  # The entry runs the listing again, so the run shows why it failed and counts as failed.
  message(WARNING "${zkv_gt_name}: listing its tests failed (${zkv_gt_result}): ${zkv_gt_errors}")
  add_test("${zkv_gt_name}_LISTING_FAILED" "${ZKV_GT_PROGRAM}" --gtest_list_tests)
  set_tests_properties("${zkv_gt_name}_LISTING_FAILED" PROPERTIES
    ENVIRONMENT "${ZKV_GT_ENVIRONMENT}" FAIL_REGULAR_EXPRESSION ".")
  cmake_policy(POP)
  return()
endif()

# The listing: a line "Suite." (a typed suite adds "  # TypeParam = ..."), then a line
# "  Test" for each of its tests (a parameterised one adds "  # GetParam() = ..."). The
# comments may hold any character, so each line is cut at its comment before the text is
# split into a list.
string(REPLACE ";" "," zkv_gt_listing "${zkv_gt_listing}")
string(REPLACE "[" "(" zkv_gt_listing "${zkv_gt_listing}")
string(REPLACE "]" ")" zkv_gt_listing "${zkv_gt_listing}")
string(REPLACE "\n" ";" zkv_gt_lines "${zkv_gt_listing}")

set(zkv_gt_suites)
set(zkv_gt_suite)
foreach(line IN LISTS zkv_gt_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" name)
  if(name STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^[^ ]")
    string(REGEX REPLACE "\\.$" "" zkv_gt_suite "${name}")
    list(APPEND zkv_gt_suites "${zkv_gt_suite}")
    set("zkv_gt_tests_${zkv_gt_suite}")
  elseif(NOT zkv_gt_suite STREQUAL "")
    list(APPEND "zkv_gt_tests_${zkv_gt_suite}" "${name}")
  endif()
endforeach()

# A suite's entry may take as long as its tests would each have taken on its own, up to
# a ceiling, so one hung test still ends the run in time.
# Entry names are the suites' (or tests') names; a name another program's entry took
# already is given with the program's name before it. The list lives in the scope ctest
# reads every program's include file in.
macro(zkv_gt_unique_name name out)
  set(${out} "${name}")
  if(${out} IN_LIST ZKV_GT_ENTRIES)
    set(${out} "${zkv_gt_name}:${name}")
  endif()
  list(APPEND ZKV_GT_ENTRIES "${${out}}")
endmacro()

function(zkv_gt_add entry filter count)
  math(EXPR timeout "${ZKV_GT_TIMEOUT} + 60 * (${count} - 1)")
  if(timeout GREATER 1200)
    set(timeout 1200)
  endif()
  add_test("${entry}" "${ZKV_GT_PROGRAM}" "--gtest_filter=${filter}")
  # The larger entries start first, so the last ones to run are short.
  set_tests_properties("${entry}" PROPERTIES
    ENVIRONMENT "${ZKV_GT_ENVIRONMENT}" TIMEOUT ${timeout} COST ${count})
  if(count EQUAL 0)
    set_tests_properties("${entry}" PROPERTIES DISABLED TRUE)
  endif()
endfunction()

foreach(suite IN LISTS zkv_gt_suites)
  set(grouped)
  set(own FALSE)
  set(disabled FALSE)
  foreach(test IN LISTS "zkv_gt_tests_${suite}")
    set(full "${suite}.${test}")
    if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
      set(disabled TRUE)
    elseif(full IN_LIST ZKV_GT_OWN OR "${suite}.*" IN_LIST ZKV_GT_OWN)
      set(own TRUE)
      zkv_gt_unique_name("${full}" entry)
      zkv_gt_add("${entry}" "${full}" 1)
      set_tests_properties("${entry}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    else()
      list(APPEND grouped "${full}")
    endif()
  endforeach()
  list(LENGTH grouped count)
  if(count GREATER 0)
    # The suite's tests but those with entries of their own (gtest runs no disabled test).
    if(own)
      string(REPLACE ";" ":" filter "${grouped}")
    else()
      set(filter "${suite}.*")
    endif()
    zkv_gt_unique_name("${suite}" entry)
    zkv_gt_add("${entry}" "${filter}" ${count})
  elseif(disabled AND NOT own)
    # Shown as disabled in the run's summary.
    zkv_gt_unique_name("${suite}" entry)
    zkv_gt_add("${entry}" "${suite}.*" 0)
  endif()
endforeach()

cmake_policy(POP)
