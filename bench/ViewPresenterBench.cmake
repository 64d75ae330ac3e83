engine_benchmark(ViewPresenterBench DEPS classes classes_playerstart game runtime_renderloop runtime_ui runtime_animation runtime_imgui
                 runtime_imgui_guiscriptingcalls scriptapi_core scriptapi_physics scriptapi_imgui scriptapi_ui runtime_audio tools_cloudserver
                 EGL GLESv2)
add_dependencies(bench_ViewPresenterBench scenecompiler social_images login_images ad_images)
target_compile_definitions(bench_ViewPresenterBench PRIVATE
                           LEVEL_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/contraption-level.json"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           GAME_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/game.json"
                           DEMO_CLOUD_SEED="${CMAKE_SOURCE_DIR}/Data/Demo/cloud-seed.json"
                           CLIENT_VIEWS_BUNDLE="${CMAKE_BINARY_DIR}/bundle/vantordata")
