# The scripting engine of the tests lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
engine_benchmark(InterfaceKitBench DEPS game testsupport_scripting scriptapi_rendering runtime_scriptingcalls runtime_assets
                 runtime_networking runtime_spriterenderer runtime_ui)
