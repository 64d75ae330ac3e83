# The headless context lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_gl)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GL" "${CMAKE_BINARY_DIR}/TestSupport/GL")
endif()
engine_benchmark(MesaCubesBench DEPS runtime_renderloop runtime_gfxdevice_gles runtime_settings runtime_mesh
                                     testsupport_gl)
