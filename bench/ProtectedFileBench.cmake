engine_benchmark(ProtectedFileBench DEPS game)
