# Compiler flags, cache and linker choices shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # A fresh clone in another folder still hits the cache: ccache hashes paths relative to the
  # source root, and the prefix map below keeps the folder out of what the compiler writes.
  # Each build folder keeps a log of its own hits and misses (scripts/test.sh prints them).
  set(ENGINE_CCACHE_SETTINGS CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1)
  # Units built on a precompiled header (the test executables', the game library's) are cached
  # too, once ccache is told that no source depends on the time of day or defines a macro the
  # header reads.
  list(APPEND ENGINE_CCACHE_SETTINGS CCACHE_SLOPPINESS=pch_defines,time_macros)
  set(ENGINE_CCACHE ${CMAKE_COMMAND} -E env ${ENGINE_CCACHE_SETTINGS}
                    CCACHE_STATSLOG=${CMAKE_BINARY_DIR}/ccache-stats.log ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ENGINE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ENGINE_CCACHE})
endif()

# __FILE__ (in every test assertion) and debug information name files relative to the source
# root, so that objects do not depend on the folder the clone sits in. ccache leaves the map
# itself out of the hash.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=./)
cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${CMAKE_BINARY_DIR}" ENGINE_BUILD_IN_SOURCE)
if(NOT ENGINE_BUILD_IN_SOURCE)
  add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}/=./)
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  add_link_options(-fuse-ld=mold)
elseif(MOLD_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_link_options(-fuse-ld=mold)
endif()

# Static libraries are thin archives: they name their objects instead of copying them, so the
# large sanitized objects are not written a second time. Nothing outside the build folder uses them.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> q --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Results that must be exact come out exactly: no fused multiply-add, no fast-math.
add_compile_options(-ffp-contract=off -fno-strict-aliasing)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-class-memaccess> $<$<COMPILE_LANGUAGE:CXX>:-Wno-invalid-offsetof>)
else()
  add_compile_options(-Wno-invalid-offsetof)
endif()

if(ENGINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # No code for the check of stack use after return: the sanitizer runtime leaves it off unless
  # ASAN_OPTIONS turns it on (detect_stack_use_after_return=0 by default), which no test run
  # does, so the instrumentation was dead weight (about 5% of a unit's code and compile time).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=asan-use-after-return=0)
  else()
    add_compile_options(-fsanitize-address-use-after-return=never)
  endif()
  # The sanitized test build optimises the libraries at -Og, whatever CMAKE_<LANG>_FLAGS_DEBUG
  # says: -O1 spent over half as much CPU time again compiling the registration-heavy libraries,
  # and the test run took about as long. Test code lowers this again (ENGINE_TEST_CODE_OPTIONS).
  add_compile_options($<$<CONFIG:Debug>:-Og>)
  add_link_options(-fsanitize=address,undefined)
  # Position-dependent test executables: a quarter smaller and quicker to link, since the
  # sanitizers' many globals would otherwise each carry a dynamic relocation. Release stays PIE.
  add_link_options(-no-pie)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    # Clang 14's function-type check fails to assemble some calls through function pointers
    # ("Cannot represent a difference across sections").
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

if(ENGINE_THREAD_SANITIZER)
  if(ENGINE_SANITIZE)
    message(FATAL_ERROR "ENGINE_THREAD_SANITIZER and ENGINE_SANITIZE exclude each other: build them in folders of their own")
  endif()
  # The sanitizer sees every allocation through its own operator new and delete: the engine's
  # replacements (Runtime/Core/MemoryManager.cpp) are left out, and new and delete go to the heap.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_compile_definitions(ENGINE_NO_GLOBAL_OPERATORS=1)
  add_link_options(-fsanitize=thread)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
