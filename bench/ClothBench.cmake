# The device test support is outside a build without tests.
if(NOT TARGET testsupport_gfxdevice)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GfxDevice" "${CMAKE_BINARY_DIR}/TestSupport/GfxDevice")
endif()
engine_benchmark(ClothBench DEPS runtime_meshrenderer runtime_camera runtime_physics runtime_mesh platform_physics3d_bullet
                                 testsupport_gfxdevice)
