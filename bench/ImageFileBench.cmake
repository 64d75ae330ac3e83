# The file writers live with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_png)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/PNG" "${CMAKE_BINARY_DIR}/TestSupport/PNG")
endif()
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
engine_benchmark(ImageFileBench DEPS runtime_textures testsupport_png PNG::PNG JPEG::JPEG)
