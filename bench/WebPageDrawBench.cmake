find_package(litehtml REQUIRED CONFIG)
engine_benchmark(WebPageDrawBench DEPS platform_webpage litehtml)
target_compile_definitions(bench_WebPageDrawBench PRIVATE CHANNEL_PAGE="${CMAKE_SOURCE_DIR}/Data/Demo/channel-front.html")
