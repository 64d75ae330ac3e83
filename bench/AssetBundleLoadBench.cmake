# The loopback server and the script proxies live with the test helpers, which a
# benchmark-only build leaves out.
foreach(helper LoopbackServer ScriptProxies)
  string(TOLOWER "testsupport_${helper}" helper_target)
  if(NOT TARGET ${helper_target})
    add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/${helper}" "${CMAKE_BINARY_DIR}/TestSupport/${helper}")
  endif()
endforeach()
find_package(CURL REQUIRED)
engine_benchmark(AssetBundleLoadBench DEPS runtime_assetbundles testsupport_loopbackserver tools_writers_serializedfiles
                 tools_writers_webstreams testsupport_scriptproxies CURL::libcurl)
