#pragma once
// PlatformUtil: platform queries of the game's code.
#include "Platform/Managed/String.h"

namespace Game
{
class PlatformUtil final : public managed::Object
{
    MANAGED_CLASS(PlatformUtil, managed::Object)
public:
    static managed::Ref<managed::String> PersistentDataPath();
    static bool IsNotEditor();
    // A query for a platform this game does not run on: always false.
    static bool IsSecondaryPlatform() { return false; }
};
}  // namespace Game
