engine_benchmark(FeedingGameBench DEPS classes game runtime_renderloop runtime_ui runtime_animation runtime_imgui
                 runtime_imgui_guiscriptingcalls scriptapi_core scriptapi_ui runtime_audio EGL GLESv2)
add_dependencies(bench_FeedingGameBench scenecompiler)
target_compile_definitions(bench_FeedingGameBench PRIVATE SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           LEVEL_DESCRIPTION="")
