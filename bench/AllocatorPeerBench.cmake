# jemalloc, a benchmark-only dependency, replaces malloc in this program alone.
find_package(PkgConfig REQUIRED)
pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
engine_benchmark(AllocatorPeerBench DEPS PkgConfig::JEMALLOC)
target_include_directories(bench_AllocatorPeerBench PRIVATE "${CMAKE_SOURCE_DIR}")
