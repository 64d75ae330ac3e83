/*
 * Keeps one program-wide function table, which the setter overwrites whole by copy and the getter
 * returns by reference.
 */
#include "Runtime/Batching/RendererBatchFunctions.h"

namespace rendererbatchfunctions
{
RendererBatchFunctions g_Functions;
}

void SetRendererBatchFunctions(const RendererBatchFunctions& functions)
{
    rendererbatchfunctions::g_Functions = functions;
}

const RendererBatchFunctions& GetRendererBatchFunctions()
{
    return rendererbatchfunctions::g_Functions;
}
