# Writes the CTest entries of one GoogleTest program (see engine_test_entries in TestEntries.cmake):
#
#   cmake -D PROGRAM=<file> -D NAME=<target> -D ENTRY_PER_TEST=<filter> -D SHARDS=<n>
#         -D TWO_CORES=<filter> -D TIMEOUT=<seconds> -D SKIPPED_RUN_NOTICE=<regex>
#         -D WORKING_DIRECTORY=<dir> -D OUTPUT=<file> -P WriteTestEntries.cmake

# The full names of the tests GoogleTest lists under the filter (disabled tests left out).
function(list_tests out filter)
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_filter=${filter}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(names "")
  set(suite "")
  foreach(line IN LISTS lines)
    # "Suite." or "Suite.  # TypeParam = ..." starts a suite; "  Test" (maybe with a comment) is one of its tests.
    if(line MATCHES "^([^ #][^ ]*\\.)")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)" AND suite)
      set(name "${suite}${CMAKE_MATCH_1}")
      if(NOT name MATCHES "(^|\\.)DISABLED_")
        list(APPEND names "${name}")
      endif()
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(text "")
# The order CTest starts them in comes from their measured costs (cmake/TestCosts).
macro(add_entry entry)
  string(APPEND text "add_test([==[${entry}]==] [==[${PROGRAM}]==] --gtest_brief=1 ${ARGN})\n"
                     "set_tests_properties([==[${entry}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
                     " TIMEOUT ${TIMEOUT} SKIP_REGULAR_EXPRESSION [==[${SKIPPED_RUN_NOTICE}]==]${properties})\n")
endmacro()

set(properties "")
set(rest "*")
if(ENTRY_PER_TEST)
  list_tests(own "${ENTRY_PER_TEST}")
  set(two_cores "")
  if(TWO_CORES)
    list_tests(two_cores "${TWO_CORES}")
    if(NOT two_cores)
      message(FATAL_ERROR "${NAME}: the two-core filter ${TWO_CORES} matches no test")
    endif()
  endif()
  foreach(test IN LISTS own)
    # An entry that plays two programs at once gets two slots: on two cores it then runs alone,
    # in the time of its longer program rather than of both on one core's share.
    list(FIND two_cores "${test}" at)
    if(at GREATER -1)
      set(properties " PROCESSORS 2")
    endif()
    add_entry("${NAME}/${test}" "[==[--gtest_filter=${test}]==]")
    set(properties "")
  endforeach()
  set(rest "-${ENTRY_PER_TEST}")
endif()

if(SHARDS EQUAL 1)
  add_entry("${NAME}/others" "[==[--gtest_filter=${rest}]==]")
else()
  math(EXPR last "${SHARDS} - 1")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    set(properties " ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${SHARDS};GTEST_SHARD_INDEX=${shard}]==]")
    add_entry("${NAME}/part-${number}-of-${SHARDS}" "[==[--gtest_filter=${rest}]==]")
  endforeach()
endif()

file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
