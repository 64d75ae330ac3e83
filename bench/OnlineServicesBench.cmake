# The online services' compressed strings against xz's liblzma (the yardstick
# only), and the score submission body against nlohmann-json with libcrypto.
find_package(LibLZMA REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
engine_benchmark(OnlineServicesBench DEPS client_leaderboard client_core LibLZMA::LibLZMA nlohmann_json::nlohmann_json
                 OpenSSL::Crypto)
