# The recording device lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_gfxdevice)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GfxDevice" "${CMAKE_BINARY_DIR}/TestSupport/GfxDevice")
endif()
engine_benchmark(ThreadedGfxDeviceBench DEPS runtime_gfxdevice_threaded testsupport_gfxdevice)
