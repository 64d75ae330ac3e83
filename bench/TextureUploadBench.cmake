# The file writer lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_serializedfiles)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/SerializedFiles" "${CMAKE_BINARY_DIR}/TestSupport/SerializedFiles")
endif()
engine_benchmark(TextureUploadBench DEPS runtime_textures runtime_gfxdevice_gles testsupport_gl
                                         testsupport_serializedfiles)
