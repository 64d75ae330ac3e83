# The scripting and loopback test support is outside a build without tests.
foreach(helper Scripting LoopbackServer)
  string(TOLOWER "testsupport_${helper}" helper_target)
  if(NOT TARGET ${helper_target})
    add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/${helper}" "${CMAKE_BINARY_DIR}/TestSupport/${helper}")
  endif()
endforeach()
find_package(CURL REQUIRED)
engine_benchmark(ScriptAssetsBench DEPS scriptapi_platform scriptapi_rendering runtime_scriptingcalls runtime_assets
                 runtime_mono runtime_objects testsupport_scripting testsupport_loopbackserver CURL::libcurl)
