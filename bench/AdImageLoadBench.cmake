find_package(PNG REQUIRED)
engine_benchmark(AdImageLoadBench DEPS classes game runtime_renderloop runtime_ui runtime_animation runtime_imgui
                 runtime_imgui_guiscriptingcalls scriptapi_core scriptapi_ui runtime_audio tools_writers_images PNG::PNG EGL GLESv2)
add_dependencies(bench_AdImageLoadBench scenecompiler)
target_compile_definitions(bench_AdImageLoadBench PRIVATE SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           LEVEL_DESCRIPTION="")
