# libyuv (Debian's libyuv-dev ships no CMake or pkg-config file): the imported target libyuv::libyuv.
# Any library's CMakeLists.txt may include this; the target is made once.
if(NOT TARGET libyuv::libyuv)
  find_path(LIBYUV_INCLUDE_DIR libyuv.h REQUIRED)
  find_library(LIBYUV_LIBRARY yuv REQUIRED)
  add_library(libyuv::libyuv UNKNOWN IMPORTED GLOBAL)
  set_target_properties(libyuv::libyuv PROPERTIES IMPORTED_LOCATION "${LIBYUV_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${LIBYUV_INCLUDE_DIR}")
endif()
