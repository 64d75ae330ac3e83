#pragma once
// DebugUtil: whether this is a debug build of the game (debug keys and tools are on). The engine's
// answer, unless a test sets its own (-1 none, 0 release, 1 debug).
#include "Platform/Managed/Managed.h"

namespace Game
{
class DebugUtil final : public managed::Object
{
    MANAGED_CLASS(DebugUtil, managed::Object)
public:
    static int32_t buildOverride;

    static bool IsDebugBuild();
};
}  // namespace Game
