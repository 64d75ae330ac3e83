# engine_library(): one directory is one static library.
#
#   engine_library(
#     DEPS <targets>...        # libraries this one uses (public)
#     TEST_DEPS <targets>...   # extra libraries for the tests only
#     SOURCES <files>...       # optional: defaults to every .cpp/.c in the directory
#     EXCLUDE <files>...       # optional: sources to leave out of the glob
#     NO_BATCHING              # optional: compile each source alone
#     TEST_ENTRIES <filter>    # optional: tests of their own CTest entry (engine_test_entries)
#     TEST_SHARDS <n>          # optional: the other tests in n entries
#     TEST_TWO_CORES <filter>  # optional: entries of their own that play two programs side by side
#   )
#
# The target is named after the path: Runtime/Core -> runtime_core.
# Tests in ./Tests/*.cpp become one GoogleTest executable <target>_tests, registered with CTest
# (cmake/TestEntries.cmake).

function(engine_target_name out dir)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
  string(TOLOWER "${rel}" rel)
  string(REPLACE "/" "_" rel "${rel}")
  string(REPLACE "-" "_" rel "${rel}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# Test code (test executables and the TestSupport helpers) builds without optimisation in the
# sanitized test build: compiling it at -O1 cost twice the CPU time for tests that run a few
# seconds longer. The libraries under test keep the configuration's level.
set(ENGINE_TEST_CODE_OPTIONS $<$<CONFIG:Debug>:-O0>)
if(ENGINE_SANITIZE)
  # Test code checks each memory access by calling the address sanitizer's run-time instead of
  # expanding the check inline: the same checks, about a tenth less code to generate. The tests'
  # time is spent in the engine libraries, which keep the inline form.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND ENGINE_TEST_CODE_OPTIONS $<$<CONFIG:Debug>:--param=asan-instrumentation-with-call-threshold=0>)
  else()
    list(APPEND ENGINE_TEST_CODE_OPTIONS $<$<CONFIG:Debug>:-fsanitize-address-outline-instrumentation>)
  endif()
endif()
# Test sources batch as many files per unit as libraries: the files of one test program
# instantiate the same templates and fixtures, which a batch compiles once (a fifth less compiling
# than batches of eight), and no unit of sixteen holds up the build.
set(ENGINE_TEST_BATCH_SIZE 16)
# The script-level libraries build like test code: their units are mostly registration and the
# invokers it generates, which cost a quarter more CPU time at -Og than at -O0 and about a tenth
# more with the address checks inline; their work at run time is calls between script classes,
# and the engine's heavy loops below them stay optimised and checked inline.
# So do the bindings, which are registration through and through: a third less CPU time to compile
# them (40-50 s of CPU time in a cold build), and the player program spends under a tenth of a
# percent of its own time in them. The cloud client and the platform services saved nothing
# measurable this way, and the Runtime libraries, which saved a fifth of their compiling, made the
# player runs over half as long again.
# The file writers that the tools share with the tests (tools/Writers) build like the test helpers
# they were: the tests spend little time in them, and the tools run them once per build.
set(ENGINE_TEST_CODE_LIBRARIES "^(testsupport|tools_writers_|scriptapi_|game$|bindings_)")
# Except the tests' pixel scans, which keep the configuration's level and the inline checks: the
# long player tests read every pixel of thousands of frames, and unoptimised scans cost a fifth of
# their time.
set(ENGINE_OPTIMISED_TEST_CODE "^testsupport_pixels$")

# In the sanitized test build every library unit starts with one precompiled header of the
# standard headers most of them include: parsing those cost a library unit about a tenth of its
# compile time there. Two of them, one for the libraries' options and one for the test code's,
# built without any library's definitions (a precompiled header must not differ from its users in
# those). A library takes one at the end of its directory, once all of it is known, unless it has
# a precompiled header or compile options of its own, or links something that hands it options
# (-pthread); a source with options of its own is left out. Optimised builds keep compiling as
# they did: with the header, g++ 12 warned of bounds it could not see in inlined string copies.
# (The test executables' precompiled header gained nothing measurable from these headers.)
set(ENGINE_LIBRARY_PRECOMPILED_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstring>
    <deque> <filesystem> <fstream> <functional> <list> <map> <memory> <mutex> <optional> <set> <sstream> <string>
    <thread> <unordered_map> <variant> <vector>)
set(ENGINE_SHARED_LIBRARY_PRECOMPILED_HEADERS ${ENGINE_SANITIZE})

function(engine_library_precompiled_header name)
  set(source "${CMAKE_BINARY_DIR}/${name}.cpp")
  file(WRITE "${source}" "")
  add_library(${name} OBJECT "${source}")
  target_precompile_headers(${name} PRIVATE ${ENGINE_LIBRARY_PRECOMPILED_HEADERS})
  target_compile_options(${name} PRIVATE ${ARGN})
endfunction()

if(ENGINE_SHARED_LIBRARY_PRECOMPILED_HEADERS AND ENGINE_UNITY_BUILD)
  engine_library_precompiled_header(engine_library_precompiled)
  engine_library_precompiled_header(engine_testcode_precompiled ${ENGINE_TEST_CODE_OPTIONS})
endif()

# Whether the target links something (directly) that hands compile options to what links it.
function(engine_links_compile_options out target)
  set(found FALSE)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(TARGET "${link}")
      get_target_property(options "${link}" INTERFACE_COMPILE_OPTIONS)
      if(options)
        set(found TRUE)
      endif()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Deferred to the end of the library's directory (engine_library).
function(engine_share_library_precompiled_header library)
  get_target_property(own ${library} PRECOMPILE_HEADERS)
  get_target_property(reused ${library} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(options ${library} COMPILE_OPTIONS)
  engine_links_compile_options(foreign ${library})
  if(own OR reused OR foreign)
    return()
  endif()
  # Every target starts with the options of the whole build; the donors have those and no more.
  get_target_property(library_options engine_library_precompiled COMPILE_OPTIONS)
  get_target_property(testcode_options engine_testcode_precompiled COMPILE_OPTIONS)
  if(options STREQUAL library_options)
    set(donor engine_library_precompiled)
  elseif(options STREQUAL testcode_options)
    set(donor engine_testcode_precompiled)
  else()
    return()
  endif()
  get_target_property(sources ${library} SOURCES)
  set(cxx FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cc)$")
      set(cxx TRUE)
      get_source_file_property(source_options "${source}" COMPILE_OPTIONS)
      if(source_options)
        set_source_files_properties("${source}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
  if(cxx)
    target_precompile_headers(${library} REUSE_FROM ${donor})
  endif()
endfunction()

# The registration every test executable links (with the notice of a run whose tests were all
# skipped, which CTest reads), and the precompiled header they all share:
# parsing GoogleTest cost each test unit about a second. Built with the test code's options,
# which the test executables use too, so the one header fits them all.
function(engine_test_registration)
  add_library(testsupport_registration OBJECT "${CMAKE_SOURCE_DIR}/TestSupport/TestRegistration.cpp"
              "${CMAKE_SOURCE_DIR}/TestSupport/SkippedRunNotice.cpp")
  target_include_directories(testsupport_registration PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(testsupport_registration PUBLIC GTest::gtest)
  target_compile_options(testsupport_registration PRIVATE ${ENGINE_TEST_CODE_OPTIONS})
  target_precompile_headers(testsupport_registration PRIVATE <TestSupport/TestRegistration.h>)
endfunction()

function(engine_library)
  cmake_parse_arguments(ARG "NO_BATCHING" "TEST_ENTRIES;TEST_SHARDS;TEST_TWO_CORES" "DEPS;TEST_DEPS;SOURCES;EXCLUDE" ${ARGN})
  engine_target_name(target "${CMAKE_CURRENT_SOURCE_DIR}")

  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${ex}")
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")

  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    if(TARGET engine_library_precompiled)
      # A deferred call reads its arguments' variables when it runs: the name goes in as text.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL engine_share_library_precompiled_header [[${target}]])")
    endif()
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    if(ENGINE_UNITY_BUILD AND NOT ARG_NO_BATCHING)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
    if(target MATCHES "${ENGINE_TEST_CODE_LIBRARIES}" AND NOT target MATCHES "${ENGINE_OPTIMISED_TEST_CODE}")
      target_compile_options(${target} PRIVATE ${ENGINE_TEST_CODE_OPTIONS})
    endif()
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()

  if(ENGINE_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/Tests")
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp")
    if(test_sources)
      set(test_target ${target}_tests)
      add_executable(${test_target} ${test_sources})
      target_link_libraries(${test_target} PRIVATE ${target} ${ARG_TEST_DEPS} testsupport GTest::gtest GTest::gmock GTest::gtest_main)
      target_compile_options(${test_target} PRIVATE ${ENGINE_TEST_CODE_OPTIONS})
      # Every test source starts with the shared precompiled header, which brings GoogleTest and
      # the TEST and TEST_F that register through one function (TestSupport/TestRegistration.h).
      target_link_libraries(${test_target} PRIVATE testsupport_registration)
      target_precompile_headers(${test_target} REUSE_FROM testsupport_registration)
      if(ENGINE_UNITY_BUILD AND NOT ARG_NO_BATCHING)
        set_target_properties(${test_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ENGINE_TEST_BATCH_SIZE})
      endif()
      engine_test_entries(${test_target} ENTRY_PER_TEST "${ARG_TEST_ENTRIES}" SHARDS "${ARG_TEST_SHARDS}"
                          TWO_CORES "${ARG_TEST_TWO_CORES}")
    endif()
  endif()

  set_property(GLOBAL APPEND PROPERTY ENGINE_LIBRARIES ${target})
  set(ENGINE_LAST_TARGET ${target} PARENT_SCOPE)
endfunction()

# engine_test_runs(<test executable> [PROGRAMS <executables>...] [STEPS <custom targets>...]):
# what a test executable runs or reads at run time (player programs, compiled bundles), built
# before it links. Not a target dependency: that would hold up compiling every unit of the test
# executable until those programs had linked, putting its units at the end of the build. A step
# names its outputs in its ENGINE_OUTPUTS property.
function(engine_test_runs test_target)
  cmake_parse_arguments(ARG "" "" "PROGRAMS;STEPS" ${ARGN})
  set(files "")
  foreach(program IN LISTS ARG_PROGRAMS)
    list(APPEND files "$<TARGET_FILE:${program}>")
  endforeach()
  foreach(step IN LISTS ARG_STEPS)
    list(APPEND files "$<TARGET_PROPERTY:${step},ENGINE_OUTPUTS>")
  endforeach()
  set_property(TARGET ${test_target} APPEND PROPERTY LINK_DEPENDS ${files})
endfunction()

# The header every compile-only benchmark starts with: GoogleBenchmark and the standard
# containers, parsed once instead of in each of the benchmarks (a quarter of their compiling).
# Built without the libraries' definitions, which a precompiled header must not differ in.
function(engine_benchmark_precompiled_header)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/bench_precompiled.cpp")
  file(WRITE "${source}" "")
  add_library(bench_precompiled OBJECT "${source}")
  target_link_libraries(bench_precompiled PRIVATE benchmark::benchmark)
  target_compile_options(bench_precompiled PRIVATE -O0 -g0 -fno-sanitize=all)
  target_precompile_headers(bench_precompiled PRIVATE <benchmark/benchmark.h> <algorithm> <memory> <string> <vector>)
endfunction()

# engine_benchmark(<name> DEPS <targets>...): bench/<name>.cpp -> bench_<name>.
# The test build compiles each benchmark without linking or running it, so that none stops
# compiling unseen; unoptimised, without sanitizers or debug information, its objects are only
# checked, never run. There most of them compile in batches (engine_benchmark_batch).
function(engine_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(ENGINE_BENCHMARKS)
    add_executable(bench_${name} "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  else()
    add_library(bench_${name} OBJECT "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
    target_compile_options(bench_${name} PRIVATE -O0 -g0 -fno-sanitize=all)
    target_precompile_headers(bench_${name} REUSE_FROM bench_precompiled)
  endif()
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# engine_benchmark_batch(<name>...): the test build compiles these benchmarks (after their
# engine_benchmark) as one unit with the libraries of them all, parsing the engine's headers once
# instead of once each. No two of one batch may define the same file-level name, and all must
# compile alike (one source, the same definitions, include folders and options). Each one's
# main is renamed in the unit. Their own targets stay defined (a benchmark's own lines may name
# them) but leave the default build. Nothing changes in the release build.
function(engine_benchmark_batch)
  if(ENGINE_BENCHMARKS OR NOT ENGINE_UNITY_BUILD)
    return()
  endif()
  list(GET ARGN 0 first)
  set(batch bench_batch_${first})
  set(sources "")
  set(libraries "")
  set(kind "")
  foreach(name IN LISTS ARGN)
    set(member bench_${name})
    if(NOT TARGET ${member})
      message(FATAL_ERROR "engine_benchmark_batch: no benchmark ${name}")
    endif()
    get_target_property(source ${member} SOURCES)
    set(member_kind "")
    foreach(property IN ITEMS SOURCES COMPILE_DEFINITIONS INCLUDE_DIRECTORIES COMPILE_OPTIONS)
      get_target_property(value ${member} ${property})
      if(NOT property STREQUAL "SOURCES")
        string(APPEND member_kind "${property}=${value};")
      endif()
    endforeach()
    list(LENGTH source count)
    if(NOT count EQUAL 1 OR (kind AND NOT member_kind STREQUAL kind))
      message(FATAL_ERROR "engine_benchmark_batch: ${name} does not compile like ${first}")
    endif()
    set(kind "${member_kind}")
    get_target_property(linked ${member} LINK_LIBRARIES)
    list(APPEND sources ${source})
    list(APPEND libraries ${linked})
    set_target_properties(${member} PROPERTIES EXCLUDE_FROM_ALL ON)
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  add_library(${batch} OBJECT ${sources})
  foreach(property IN ITEMS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES COMPILE_OPTIONS)
    get_target_property(value bench_${first} ${property})
    if(value)
      set_target_properties(${batch} PROPERTIES ${property} "${value}")
    endif()
  endforeach()
  target_link_libraries(${batch} PRIVATE ${libraries})
  target_precompile_headers(${batch} REUSE_FROM bench_precompiled)
  # Every benchmark defines main; in the unit each one is an ordinary function of its own name.
  string(CONCAT before "#define ENGINE_BENCH_JOIN_(a, b) a##b\n"
                      "#define ENGINE_BENCH_JOIN(a, b) ENGINE_BENCH_JOIN_(a, b)\n"
                      "#define main ENGINE_BENCH_JOIN(engine_bench_main_, __COUNTER__)")
  set_target_properties(${batch} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0
                        UNITY_BUILD_CODE_BEFORE_INCLUDE "${before}" UNITY_BUILD_CODE_AFTER_INCLUDE "#undef main")
endfunction()
