engine_benchmark(GameplayRecorderBench DEPS classes game platform_videorecorder runtime_renderloop runtime_ui runtime_animation
                 runtime_imgui runtime_imgui_guiscriptingcalls scriptapi_core scriptapi_physics scriptapi_imgui scriptapi_ui
                 runtime_audio EGL GLESv2)
add_dependencies(bench_GameplayRecorderBench scenecompiler)
target_compile_definitions(bench_GameplayRecorderBench PRIVATE
                           LEVEL_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/contraption-level.json"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>")
