# The null device lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_gfxdevice)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GfxDevice" "${CMAKE_BINARY_DIR}/TestSupport/GfxDevice")
endif()
engine_benchmark(ShaderParseBench DEPS runtime_shaders_tintforge testsupport_gfxdevice)
