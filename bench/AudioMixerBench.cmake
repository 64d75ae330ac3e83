# The peer mixes with SDL's own audio functions, linked directly.
find_package(SDL2 REQUIRED)
engine_benchmark(AudioMixerBench DEPS platform_audio SDL2::SDL2)
