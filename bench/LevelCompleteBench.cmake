# The scripting test support is outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
engine_benchmark(LevelCompleteBench DEPS game testsupport_scripting scriptapi_rendering scriptapi_physics runtime_scriptingcalls
                 runtime_assets runtime_networking runtime_spriterenderer runtime_ui runtime_imgui)
# The screen's test helpers, which a build without tests leaves out (the test build compiles the
# benchmark unlinked, in its batch, and needs no second source).
if(ENGINE_BENCHMARKS)
  target_sources(bench_LevelCompleteBench PRIVATE "${CMAKE_SOURCE_DIR}/Game/Tests/LevelCompleteTestSupport.cpp")
endif()
