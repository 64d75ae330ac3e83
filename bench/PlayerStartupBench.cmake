# The data folder writer lives with the test helpers, which a benchmark-only build leaves out.
if(NOT TARGET testsupport_serializedfiles)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/SerializedFiles" "${CMAKE_BINARY_DIR}/TestSupport/SerializedFiles")
endif()
if(NOT TARGET testsupport_playerdata)
  add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/PlayerData" "${CMAKE_BINARY_DIR}/TestSupport/PlayerData")
endif()
engine_benchmark(PlayerStartupBench DEPS runtime_player testsupport_playerdata)
