find_package(Freetype REQUIRED)
engine_benchmark(LoginTextBench DEPS platform_uikit client_identity_views Freetype::Freetype)
# The pages read their layout files from the source tree's resource folder.
target_compile_definitions(bench_LoginTextBench PRIVATE
                           LOGIN_VIEWS_BUNDLE="${CMAKE_SOURCE_DIR}/Client/identity/views")
