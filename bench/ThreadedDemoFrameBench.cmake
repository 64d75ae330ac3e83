engine_benchmark(ThreadedDemoFrameBench DEPS runtime_core)
add_dependencies(bench_ThreadedDemoFrameBench player scenecompiler)
target_compile_definitions(bench_ThreadedDemoFrameBench PRIVATE
                           PLAYER_PROGRAM="$<TARGET_FILE:player>"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           DEMO_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/demo.json")
