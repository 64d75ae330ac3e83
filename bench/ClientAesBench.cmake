find_package(OpenSSL REQUIRED)
engine_benchmark(ClientAesBench DEPS quillon_source_util OpenSSL::Crypto)
