engine_benchmark(PlayerStartupBench DEPS runtime_player tools_scenecompiler)
add_dependencies(bench_PlayerStartupBench player scenecompiler bare-egl-loop)
# The floor the player's library set puts under its start: the bare EGL program, linked (in the same
# order, with nothing of ours in it) with every shared library the player loads.
# The signal of the first frame read back, preloaded into both programs (release build only).
if(ENGINE_BENCHMARKS)
  add_library(first-frame-signal SHARED "${CMAKE_CURRENT_SOURCE_DIR}/FirstFrameSignal.c")
  target_link_libraries(first-frame-signal PRIVATE dl)
  add_dependencies(bench_PlayerStartupBench first-frame-signal)
  set(first_frame_signal "$<TARGET_FILE:first-frame-signal>")
else()
  set(first_frame_signal "")
endif()
if(ENGINE_BENCHMARKS)
  add_executable(bare-egl-loop-player-libraries "${CMAKE_CURRENT_SOURCE_DIR}/BareEglLoop.c")
  set_target_properties(bare-egl-loop-player-libraries PROPERTIES LINKER_LANGUAGE CXX)
  target_link_options(bare-egl-loop-player-libraries PRIVATE "$<TARGET_PROPERTY:player,LINK_OPTIONS>"
                      "LINKER:--no-as-needed")
  target_link_libraries(bare-egl-loop-player-libraries PRIVATE "$<TARGET_PROPERTY:player,LINK_LIBRARIES>")
  add_dependencies(bench_PlayerStartupBench bare-egl-loop-player-libraries)
  set(bare_with_player_libraries "$<TARGET_FILE:bare-egl-loop-player-libraries>")
else()
  set(bare_with_player_libraries "")
endif()
target_compile_definitions(bench_PlayerStartupBench PRIVATE
                           PLAYER_PROGRAM="$<TARGET_FILE:player>"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           BARE_EGL_LOOP_PROGRAM="$<TARGET_FILE:bare-egl-loop>"
                           BARE_EGL_LOOP_PLAYER_LIBRARIES_PROGRAM="${bare_with_player_libraries}"
                           FIRST_FRAME_SIGNAL_LIBRARY="${first_frame_signal}"
                           DEMO_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/game.json")
