# The scripting test support is outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
engine_benchmark(UITextBench DEPS scriptapi_ui scriptapi_rendering runtime_ui runtime_imgui runtime_scriptingcalls testsupport_scripting
                                  runtime_textures runtime_shaders_materials runtime_mesh runtime_settings)
