add_executable(bare-egl-loop "${CMAKE_CURRENT_SOURCE_DIR}/BareEglLoop.c")
target_link_libraries(bare-egl-loop PRIVATE EGL GLESv2)
# The same-work peer of the player's frame: a recorder preloaded into the player and a bare program
# that replays what it recorded. The test build only compiles them.
set(gles_trace_sources "${CMAKE_CURRENT_SOURCE_DIR}/GlesTrace.cpp")
if(ENGINE_BENCHMARKS)
  add_library(gles-frame-recorder SHARED "${CMAKE_CURRENT_SOURCE_DIR}/GlesFrameRecorder.cpp" ${gles_trace_sources})
  add_executable(gles-frame-replay "${CMAKE_CURRENT_SOURCE_DIR}/GlesFrameReplay.cpp" ${gles_trace_sources})
else()
  add_library(gles-frame-recorder OBJECT "${CMAKE_CURRENT_SOURCE_DIR}/GlesFrameRecorder.cpp" ${gles_trace_sources})
  add_library(gles-frame-replay OBJECT "${CMAKE_CURRENT_SOURCE_DIR}/GlesFrameReplay.cpp" ${gles_trace_sources})
  target_compile_options(gles-frame-recorder PRIVATE -O0 -g0 -fno-sanitize=all)
  target_compile_options(gles-frame-replay PRIVATE -O0 -g0 -fno-sanitize=all)
endif()
foreach(t gles-frame-recorder gles-frame-replay)
  target_include_directories(${t} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${t} PRIVATE EGL GLESv2 ${CMAKE_DL_LIBS})
endforeach()
engine_benchmark(PlayerFramePaceBench DEPS runtime_core testsupport_png)
add_dependencies(bench_PlayerFramePaceBench player scenecompiler gles-frame-recorder gles-frame-replay)
target_compile_definitions(bench_PlayerFramePaceBench PRIVATE
                           PLAYER_PROGRAM="$<TARGET_FILE:player>"
                           SCENE_COMPILER_PROGRAM="$<TARGET_FILE:scenecompiler>"
                           GLES_FRAME_RECORDER="$<$<BOOL:${ENGINE_BENCHMARKS}>:$<TARGET_FILE:gles-frame-recorder>>"
                           GLES_FRAME_REPLAY="$<$<BOOL:${ENGINE_BENCHMARKS}>:$<TARGET_FILE:gles-frame-replay>>"
                           LEVEL_DESCRIPTION="${CMAKE_SOURCE_DIR}/Data/Demo/contraption-level.json")
