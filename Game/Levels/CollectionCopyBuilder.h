#pragma once
// CollectionCopyBuilder: the level flow's way of taking an episode's level names, as a fresh list
// the caller may change.
#include "Game/Levels/LevelProgress.h"

namespace Game
{
class CollectionCopyBuilder final : public managed::Object
{
    MANAGED_CLASS(CollectionCopyBuilder, managed::Object)
public:
    static managed::Ref<LevelProgress::Names> Build(int32_t episode) { return LevelProgress::GetLevelNames(episode); }
};
}  // namespace Game
