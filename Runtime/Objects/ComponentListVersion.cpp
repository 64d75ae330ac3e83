/*
 * Holds one atomic counter that starts at 1 and rises with each reported change.
 */
#include "Runtime/Objects/ComponentListVersion.h"

namespace componentlistversion_detail
{
std::atomic<uint64_t> g_ComponentListVersion{1};
}

void AdvanceComponentListVersion()
{
    componentlistversion_detail::g_ComponentListVersion.fetch_add(1, std::memory_order_relaxed);
}
