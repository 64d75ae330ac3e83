# The scripting test support is outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
engine_benchmark(ScriptMeshCameraBench DEPS runtime_meshrenderer runtime_camera runtime_scriptingcalls runtime_mono
                                            scriptapi_core scriptapi_rendering testsupport_scripting)
