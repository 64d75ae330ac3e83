#pragma once
// FeedTargetZone: the feeding game character's mouth trigger: a feed shot entering it hits.
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class FeedTargetZone : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FeedTargetZone, ZelvoEngine::MonoBehaviour)
public:
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
};
}  // namespace Game
