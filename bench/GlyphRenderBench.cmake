# The headless context lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_gl)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/GL" "${CMAKE_BINARY_DIR}/TestSupport/GL")
endif()
engine_benchmark(GlyphRenderBench DEPS runtime_imgui runtime_textures runtime_gfxdevice_gles testsupport_gl
                 Freetype::Freetype)
