# The scripting engine and the recording device of the tests live with the test helpers, which a
# benchmark-only build leaves out.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
if(NOT TARGET testsupport_gfxdevice)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GfxDevice" "${CMAKE_BINARY_DIR}/TestSupport/GfxDevice")
endif()
engine_benchmark(CrossPromoPanelBench DEPS game testsupport_scripting testsupport_gfxdevice scriptapi_rendering
                 runtime_scriptingcalls runtime_assets runtime_networking runtime_spriterenderer runtime_ui runtime_settings)
