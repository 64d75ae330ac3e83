find_package(OpenSSL REQUIRED)
find_package(pugixml REQUIRED)
engine_benchmark(SaveFileStoreBench DEPS game OpenSSL::Crypto pugixml::pugixml)
