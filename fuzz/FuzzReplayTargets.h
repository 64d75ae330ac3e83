// The fuzz targets one replay program holds, by name. The build generates the
// table: each harness is compiled with its entry points renamed after its
// target, so that many of them link into one program.

#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzReplayTarget
{
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv);  // null when the harness has none
};

extern const FuzzReplayTarget kFuzzReplayTargets[];
extern const size_t kFuzzReplayTargetCount;
