# The flooding connections come from the loopback server's helpers, which a benchmark-only build
# leaves out.
if(NOT TARGET testsupport_loopbackserver)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/LoopbackServer" "${CMAKE_BINARY_DIR}/TestSupport/LoopbackServer")
endif()
find_package(CURL REQUIRED)
engine_benchmark(CloudServerFloodBench DEPS testsupport_loopbackserver CURL::libcurl)
add_dependencies(bench_CloudServerFloodBench cloudserver)
target_compile_definitions(bench_CloudServerFloodBench PRIVATE CLOUD_SERVER_PROGRAM="$<TARGET_FILE:cloudserver>"
                           DEMO_CLOUD_SEED="${CMAKE_SOURCE_DIR}/Data/Demo/cloud-seed.json")
