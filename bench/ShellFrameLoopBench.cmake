engine_benchmark(ShellFrameLoopBench DEPS classes runtime_renderloop tools_scenecompiler EGL GLESv2)
target_compile_definitions(bench_ShellFrameLoopBench PRIVATE DEMO_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/demo.json")
