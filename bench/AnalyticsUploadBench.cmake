# The loopback server lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_loopbackserver)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/LoopbackServer" "${CMAKE_BINARY_DIR}/TestSupport/LoopbackServer")
endif()
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
engine_benchmark(AnalyticsUploadBench DEPS client_analytics testsupport_loopbackserver CURL::libcurl ZLIB::ZLIB
                 OpenSSL::Crypto)
