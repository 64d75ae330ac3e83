find_package(fmt REQUIRED)
engine_benchmark(ClassLibraryBench DEPS platform_managed_collections platform_managed_text fmt::fmt)
