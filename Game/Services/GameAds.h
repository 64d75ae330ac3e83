#pragma once
// GameAds: the game's ad set-up, run once the ads service is known: without the cloud client the
// offline service stands in, so every placement hears "no ad" and nothing waits for one.
#include "Platform/Managed/Managed.h"

namespace Game
{
class GameAds final : public managed::Object
{
    MANAGED_CLASS(GameAds, managed::Object)
public:
    static void Setup();
};
}  // namespace Game
