/*
 * Holds one process-wide runtime pointer, which stays null until something is installed and is
 * never deleted here.
 */
#include "Runtime/Camera/OcclusionRuntime.h"

namespace occlusionruntime_detail
{
OcclusionRuntime* g_Runtime = nullptr;
}

void SetOcclusionRuntime(OcclusionRuntime* runtime)
{
    occlusionruntime_detail::g_Runtime = runtime;
}

OcclusionRuntime* GetOcclusionRuntime()
{
    return occlusionruntime_detail::g_Runtime;
}
