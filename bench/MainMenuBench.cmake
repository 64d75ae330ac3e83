# The scripting test support and the temporary folders are outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
engine_benchmark(MainMenuBench DEPS game testsupport_scripting testsupport scriptapi_rendering runtime_scriptingcalls runtime_assets
                 runtime_networking runtime_spriterenderer runtime_ui runtime_imgui runtime_animation)
