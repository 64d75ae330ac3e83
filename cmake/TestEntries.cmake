# engine_test_entries(): registers a GoogleTest executable with CTest.
#
#   engine_test_entries(<target>
#     [ENTRY_PER_TEST <filter>]  # tests matching this GoogleTest filter get a CTest entry each
#     [SHARDS <n>]               # the other tests run in n entries, split by GoogleTest's sharding
#     [TWO_CORES <filter>]       # entries of their own that play two programs side by side for most
#                                # of their length: CTest counts two of its slots for each
#     [TIMEOUT <seconds>]        # each entry's limit (default 600)
#     [WORKING_DIRECTORY <dir>])
#
# Without ENTRY_PER_TEST or SHARDS the program is one entry named after the target. Otherwise
# the entries are found once the program is built, from its own test list, so that a new test
# falls into them without a list here: "<target>/<Suite>.<Test>" for each test that matches the
# filter (the long end-to-end tests, which CTest then runs beside everything else) and
# "<target>/part-<i>-of-<n>" for the rest. CTest starts the longest first, by the measured costs in
# cmake/TestCosts.

# The end-to-end tests, which play the player program (or another) as a child process, by the
# names of their suites: a program passes this as its ENTRY_PER_TEST filter.
set(ENGINE_END_TO_END_TESTS "*Demo*Test.*:*ReplayTest.*:*ProgramTest.*")

set(ENGINE_TEST_ENTRIES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/WriteTestEntries.cmake")
# What a test program whose tests were all skipped prints (TestSupport/SkippedRunNotice.cpp): its
# entry is then reported as skipped, not as passed.
set(ENGINE_SKIPPED_RUN_NOTICE "Every test of this run was skipped[.]")

function(engine_test_entries target)
  cmake_parse_arguments(ARG "" "ENTRY_PER_TEST;SHARDS;TWO_CORES;TIMEOUT;WORKING_DIRECTORY" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  if(NOT ARG_ENTRY_PER_TEST AND NOT ARG_SHARDS)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
    set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT} SKIP_REGULAR_EXPRESSION "${ENGINE_SKIPPED_RUN_NOTICE}")
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()

  # The entries are written after each link, from the program's --gtest_list_tests; CTest reads
  # them through the folder's include file, which stands in a failing entry until the first build.
  set(entries "${CMAKE_CURRENT_BINARY_DIR}/${target}_entries.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "NAME=${target}"
            -D "ENTRY_PER_TEST=${ARG_ENTRY_PER_TEST}" -D "SHARDS=${ARG_SHARDS}" -D "TWO_CORES=${ARG_TWO_CORES}"
            -D "TIMEOUT=${ARG_TIMEOUT}" -D "SKIPPED_RUN_NOTICE=${ENGINE_SKIPPED_RUN_NOTICE}"
            -D "WORKING_DIRECTORY=${ARG_WORKING_DIRECTORY}" -D "OUTPUT=${entries}"
            -P "${ENGINE_TEST_ENTRIES_SCRIPT}"
    BYPRODUCTS "${entries}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${entries}\")\n"
    "  include(\"${entries}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# engine_report_skipped_runs(<target>): for a test program given an add_test of its own, with the
# test's name: the notice comes with the test registration's objects, and a run whose tests were
# all skipped is reported as skipped.
function(engine_report_skipped_runs target)
  target_link_libraries(${target} PRIVATE testsupport_registration)
  set_tests_properties(${target} PROPERTIES SKIP_REGULAR_EXPRESSION "${ENGINE_SKIPPED_RUN_NOTICE}")
endfunction()
