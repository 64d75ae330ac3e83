#pragma once
// FeedShot: an item dropped above the feeding game's character, falling. Reaching the mouth feeds
// the item; a fast hit on the ground makes the character flinch. Gone after ten seconds.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Physics/Collision.h"

namespace Game
{
class FeedingGame;

class FeedShot : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FeedShot, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kLifetime = 10.0f;
    static constexpr float kFedDestroyDelay = 0.02f;
    static constexpr float kFlinchSpeed = 3.0f;

    // The tray slot the item was dragged from.
    managed::Ref<ZelvoEngine::GameObject> item;
    managed::Ref<FeedingGame> owner;

    void Start();
    void Hit();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
};
}  // namespace Game
