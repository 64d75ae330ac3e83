engine_benchmark(ScriptedPathPngBench)
add_dependencies(bench_ScriptedPathPngBench player scenecompiler social_images)
target_compile_definitions(bench_ScriptedPathPngBench PRIVATE
                           PLAYER_PROGRAM="$<TARGET_FILE:player>"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           DEMO_FOLDER="${CMAKE_SOURCE_DIR}/Data/Demo"
                           SHARING_IMAGES="${CMAKE_BINARY_DIR}/bundle/vantordata")
