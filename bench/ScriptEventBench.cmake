# The scripting test support is outside a build without tests.
if(NOT TARGET testsupport_scripting)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/Scripting" "${CMAKE_BINARY_DIR}/TestSupport/Scripting")
endif()
engine_benchmark(ScriptEventBench DEPS scriptapi_events scriptapi_animation runtime_scriptingcalls runtime_animation runtime_curves
                                     testsupport_scripting)
