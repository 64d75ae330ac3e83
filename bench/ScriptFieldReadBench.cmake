engine_benchmark(ScriptFieldReadBench DEPS runtime_mono)
# The script classes of the field-serialization tests, Mixed20 among them.
target_sources(bench_ScriptFieldReadBench PRIVATE "${CMAKE_SOURCE_DIR}/Runtime/Mono/Tests/ScriptFieldTestClasses.cpp")
