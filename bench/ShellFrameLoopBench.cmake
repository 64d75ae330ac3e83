find_package(nlohmann_json REQUIRED)
engine_benchmark(ShellFrameLoopBench DEPS classes_playerstart classes runtime_renderloop tools_scenecompiler nlohmann_json::nlohmann_json EGL GLESv2)
target_compile_definitions(bench_ShellFrameLoopBench PRIVATE DEMO_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/demo.json")
