# The device test support is outside a build without tests.
if(NOT TARGET testsupport_gfxdevice)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GfxDevice" "${CMAKE_BINARY_DIR}/TestSupport/GfxDevice")
endif()
engine_benchmark(SkinnedMeshBench DEPS runtime_meshrenderer runtime_camera runtime_mesh runtime_jobs
                                       testsupport_gfxdevice)
