engine_benchmark(SpriteTableBench DEPS game)
