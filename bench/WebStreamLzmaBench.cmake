# The stream writer lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_webstreams)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/WebStreams" "${CMAKE_BINARY_DIR}/TestSupport/WebStreams")
endif()
# xz's liblzma is the yardstick only; the engine decodes with the LZMA SDK.
find_package(LibLZMA REQUIRED)
engine_benchmark(WebStreamLzmaBench DEPS runtime_webstream testsupport_webstreams LibLZMA::LibLZMA)
