engine_benchmark(CanvasBench DEPS runtime_ui runtime_gfxdevice_gles runtime_settings testsupport_gl)
if(TARGET bench_CanvasBench)
  target_compile_definitions(bench_CanvasBench PRIVATE "CANVAS_BENCH_SHADER_DIR=\"${CMAKE_SOURCE_DIR}/Data/Shaders\"")
endif()
