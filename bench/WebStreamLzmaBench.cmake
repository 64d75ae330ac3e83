# xz's liblzma is the yardstick only; the engine decodes with the LZMA SDK.
find_package(LibLZMA REQUIRED)
engine_benchmark(WebStreamLzmaBench DEPS runtime_webstream tools_writers_webstreams LibLZMA::LibLZMA)
