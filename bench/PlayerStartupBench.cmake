engine_benchmark(PlayerStartupBench DEPS runtime_player tools_scenecompiler)
add_dependencies(bench_PlayerStartupBench player scenecompiler bare-egl-loop)
target_compile_definitions(bench_PlayerStartupBench PRIVATE
                           PLAYER_PROGRAM="$<TARGET_FILE:player>"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           BARE_EGL_LOOP_PROGRAM="$<TARGET_FILE:bare-egl-loop>"
                           DEMO_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/game.json")
