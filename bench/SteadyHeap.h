#pragma once
// Mesa frees and allocates large blocks every frame; with glibc's default
// trimming, whether such a block sits at the top of the heap (and goes back
// to the kernel each frame, to be faulted in again) depends on start-up
// order, and a benchmark's frame time jumped severalfold between runs and
// between otherwise equal cases. Keeping the heap makes the cases steady.

#include <malloc.h>

inline void KeepHeapForSteadyFrames()
{
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}
