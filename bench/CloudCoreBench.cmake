find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
engine_benchmark(CloudCoreBench DEPS client_core OpenSSL::Crypto Threads::Threads)
