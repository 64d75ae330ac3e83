#pragma once
// AdsManager: the rewarded video of the ads service. No ads service exists yet: a video is never
// ready unless a test says so.
#include "Platform/Managed/Managed.h"

namespace Game
{
class AdsManager final : public managed::Object
{
    MANAGED_CLASS(AdsManager, managed::Object)
public:
    static bool videoReady;

    static bool IsVideoReady() { return videoReady; }
};
}  // namespace Game
