# pixman, a benchmark-only dependency, is the peer the blitter is measured against.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
engine_benchmark(ImageBlitBench DEPS runtime_textures_image PkgConfig::PIXMAN)
