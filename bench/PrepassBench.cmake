# The headless context lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_gl)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GL" "${CMAKE_BINARY_DIR}/TestSupport/GL")
endif()
engine_benchmark(PrepassBench DEPS runtime_renderloop runtime_gfxdevice_gles runtime_settings runtime_camera
                                   runtime_mesh runtime_meshrenderer testsupport_gl)
# The built-in lighting shader as the repository keeps it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Data/Shaders/Internal-PrePassLighting.shader")
file(READ "${CMAKE_SOURCE_DIR}/Data/Shaders/Internal-PrePassLighting.shader" PREPASS_LIGHTING_SHADER_TEXT)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/PrepassLightingShaderText.inc.in"
               "${CMAKE_CURRENT_BINARY_DIR}/PrepassBench/PrepassLightingShaderText.inc" @ONLY)
target_include_directories(bench_PrepassBench PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/PrepassBench")
