# The flow router and the cloud fake live with the test helpers, which a
# benchmark-only build leaves out.
find_package(GTest REQUIRED)
foreach(helper "" LoopbackServer QuillonLog CloudFake)
  string(TOLOWER "testsupport_${helper}" helper_target)
  string(REGEX REPLACE "_$" "" helper_target "${helper_target}")
  if(NOT TARGET ${helper_target})
    add_subdirectory("${CMAKE_SOURCE_DIR}/TestSupport/${helper}" "${CMAKE_BINARY_DIR}/TestSupport/${helper}")
  endif()
endforeach()
engine_benchmark(FlowBench DEPS client_flow client_identity testsupport_cloudfake testsupport_loopbackserver)
