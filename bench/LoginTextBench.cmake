find_package(Freetype REQUIRED)
engine_benchmark(LoginTextBench DEPS platform_uikit client_identity_views Freetype::Freetype)
