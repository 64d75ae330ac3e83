# The scripting and device test support are outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
if(NOT TARGET testsupport_gfxdevice)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GfxDevice" "${CMAKE_BINARY_DIR}/TestSupport/GfxDevice")
endif()
if(NOT TARGET testsupport_imgui)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/IMGUI" "${CMAKE_BINARY_DIR}/TestSupport/IMGUI")
endif()
engine_benchmark(GUIFrameBench DEPS runtime_imgui runtime_mono scriptapi_core runtime_objects runtime_mesh
                                    testsupport_scripting testsupport_gfxdevice testsupport_imgui)
