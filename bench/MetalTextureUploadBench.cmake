# The headless context lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_gl)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GL" "${CMAKE_BINARY_DIR}/TestSupport/GL")
endif()
engine_benchmark(MetalTextureUploadBench DEPS runtime_gfxdevice_metal runtime_gfxdevice_gles platform_metal_gl
                                              testsupport_gl)
