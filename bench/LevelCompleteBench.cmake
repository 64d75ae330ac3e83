# The scripting test support is outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
engine_benchmark(LevelCompleteBench DEPS game testsupport_scripting scriptapi_rendering scriptapi_physics runtime_scriptingcalls
                 runtime_assets runtime_networking runtime_spriterenderer runtime_ui runtime_imgui)
