# The scripting and font test support are outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
if(NOT TARGET testsupport_imgui)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/IMGUI" "${CMAKE_BINARY_DIR}/TestSupport/IMGUI")
endif()
engine_benchmark(UIInputFieldBench DEPS scriptapi_ui scriptapi_rendering runtime_ui runtime_imgui runtime_input runtime_scriptingcalls
                                        runtime_imgui_guiscriptingcalls testsupport_scripting testsupport_imgui runtime_textures
                                        runtime_shaders_materials runtime_mesh runtime_settings)
