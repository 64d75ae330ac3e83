engine_benchmark(TextureUploadBench DEPS runtime_textures runtime_gfxdevice_gles testsupport_gl
                                         tools_writers_serializedfiles)
