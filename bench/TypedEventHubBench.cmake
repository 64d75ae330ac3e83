engine_benchmark(TypedEventHubBench DEPS game)
