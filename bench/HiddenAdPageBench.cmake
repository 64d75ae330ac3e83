engine_benchmark(HiddenAdPageBench DEPS classes game platform_webview platform_webpage_script runtime_renderloop runtime_ui
                 runtime_animation runtime_imgui runtime_imgui_guiscriptingcalls scriptapi_core scriptapi_physics scriptapi_imgui
                 scriptapi_ui runtime_audio EGL GLESv2)
add_dependencies(bench_HiddenAdPageBench scenecompiler)
target_compile_definitions(bench_HiddenAdPageBench PRIVATE
                           LEVEL_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/contraption-level.json"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>")
