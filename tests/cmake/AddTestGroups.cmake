# Runs a test executable's --gtest_list_tests after it is built and writes the ctest entries:
# the tests of a suite in groups of at most GROUP_SIZE per process, and every test of a suite
# matching ALONE in its own process. A process start with the sanitizers and the game's
# libraries costs more than most tests, and one process keeps the drawn fonts and sprites
# for the tests after the first; the long tests still run side by side.
#
# Arguments (-D): EXE, OUT (the file to write), WORKDIR, ENV (one NAME=VALUE the tests run
# with, may be empty), GROUP_SIZE, ALONE (a regular expression of suite names, may be empty),
# FIRST (a regular expression of suites whose tests are the longest: ctest starts their entries
# before every other, a group of them before a test alone; may be empty). A fresh build has no
# measured times, and a long entry started last keeps every other core waiting for it.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_error
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}\n${listing_error}")
endif()

# Bracket arguments keep the names as they stand.
function(vex_quote out text)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

set(script "")
set(names "")

# Writes one ctest entry running `filter`.
macro(vex_entry name filter cost skips)
  vex_quote(qn "${name}")
  vex_quote(qe "${EXE}")
  vex_quote(qf "--gtest_filter=${filter}")
  vex_quote(qw "${WORKDIR}")
  string(APPEND script "add_test(${qn} ${qe} ${qf} --gtest_also_run_disabled_tests)\n")
  string(APPEND script "set_tests_properties(${qn} PROPERTIES WORKING_DIRECTORY ${qw} COST ${cost}")
  if(NOT ENV STREQUAL "")
    vex_quote(qv "${ENV}")
    string(APPEND script " ENVIRONMENT ${qv}")
  endif()
  if(${skips})
    # A test of its own that skips itself shows as skipped, as gtest says.
    string(APPEND script " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND script ")\n")
endmacro()

set(suite "")
set(group "")
set(group_count 0)
set(group_index 0)
set(suite_total 0)

# The suite's remaining group, named after the suite alone when it is the suite's only one.
macro(vex_flush_group)
  if(group_count GREATER 0)
    set(group_cost ${group_count})
    if(NOT FIRST STREQUAL "" AND suite MATCHES "${FIRST}")
      math(EXPR group_cost "${group_count} * 1000")
    endif()
    if(group_index EQUAL 0 AND suite_total EQUAL group_count)
      vex_entry("${suite}" "${suite}.*" ${group_cost} FALSE)
    else()
      math(EXPR shown "${group_index} + 1")
      vex_entry("${suite}:${shown}" "${group}" ${group_cost} FALSE)
    endif()
    math(EXPR group_index "${group_index} + 1")
  endif()
  set(group "")
  set(group_count 0)
endmacro()

# Counts the tests per suite first, so that a suite of one group keeps the plain name.
string(REPLACE "\n" ";" lines "${listing}")
set(current "")
foreach(line ${lines})
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(current "${CMAKE_MATCH_1}")
    set(count_${current} 0)
  elseif(line MATCHES "^  ([^ ]+)" AND NOT current STREQUAL "")
    math(EXPR count_${current} "${count_${current}} + 1")
  endif()
endforeach()

foreach(line ${lines})
  if(line MATCHES "^([^ #][^ ]*)\\.")
    # The flush matches names of its own: keep this match first.
    set(next_suite "${CMAKE_MATCH_1}")
    vex_flush_group()
    set(suite "${next_suite}")
    set(group_index 0)
    set(suite_total ${count_${suite}})
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    set(test "${CMAKE_MATCH_1}")
    if(NOT ALONE STREQUAL "" AND suite MATCHES "${ALONE}")
      set(cost 50)
      if(NOT FIRST STREQUAL "" AND suite MATCHES "${FIRST}")
        set(cost 1000)
      endif()
      vex_entry("${suite}.${test}" "${suite}.${test}" ${cost} TRUE)
    else()
      if(group_count GREATER 0)
        string(APPEND group ":")
      endif()
      string(APPEND group "${suite}.${test}")
      math(EXPR group_count "${group_count} + 1")
      if(group_count GREATER_EQUAL GROUP_SIZE)
        vex_flush_group()
      endif()
    endif()
  endif()
endforeach()
vex_flush_group()

file(WRITE "${OUT}" "${script}")
