find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
engine_benchmark(ImageFileBench DEPS runtime_textures tools_writers_images PNG::PNG JPEG::JPEG)
