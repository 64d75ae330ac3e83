# cmake -D PATCH=<patch> -D SOURCE=<folder> -D OUT=<folder> -P ApplyPatch.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../CheckedPatch.cmake")
engine_apply_checked_patch("${PATCH}" "${SOURCE}" "${OUT}")
