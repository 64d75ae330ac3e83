add_executable(bare-egl-loop "${CMAKE_CURRENT_SOURCE_DIR}/BareEglLoop.c")
target_link_libraries(bare-egl-loop PRIVATE EGL GLESv2)
engine_benchmark(PlayerFramePaceBench DEPS runtime_core)
add_dependencies(bench_PlayerFramePaceBench player scenecompiler bare-egl-loop)
target_compile_definitions(bench_PlayerFramePaceBench PRIVATE
                           PLAYER_PROGRAM="$<TARGET_FILE:player>"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           BARE_EGL_LOOP_PROGRAM="$<TARGET_FILE:bare-egl-loop>"
                           LEVEL_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/contraption-level.json")
