#pragma once
// PartBox: the base of the collectible boxes a level puts in the contraption's way. A part still
// joined to the machine (or, for a part that broke off, one of its group near the core) collects
// it: the box plays its effect, hides and hands over to its derived class. Persistent boxes (part
// unlocks and rewards) remember being found and come back in a found look when the player returns
// to building; the others stay hidden until the level reloads.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Collider;
class GameObject;
class Transform;
}  // namespace ZelvoEngine

namespace Game
{
class PartBase;
struct UiEvent;

class PartBox : public BaseBehaviour
{
    MANAGED_CLASS(PartBox, BaseBehaviour)
public:
    // A part that broke off still collects when a part of its group is this close to the core.
    static constexpr float kCoreReach = 2.5f;
    // Parts of this kind collect whether joined or not.
    static constexpr int32_t kAlwaysCollectingKind = 45;
    static constexpr int32_t kCorePartKind = 10;
    // The game state in which nothing is collected.
    static constexpr int32_t kNoCollectState = 8;
    // The found look: this child goes.
    static constexpr const char* kUnfoundMarkName = "UnfoundMark";

    managed::Ref<ZelvoEngine::GameObject> collectEffect;
    bool isCollected = false;
    ZelvoEngine::Vector3 startPosition;
    bool hasStarted = false;
    bool isHidden = false;
    bool hasPhysicsProp = false;
    bool isPersistent = false;
    bool wasFoundBefore = false;
    managed::Ref<managed::String> boxKey;

    void Start();
    void OnDestroy();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    // A part handed to the box, as if it touched it (the legend's debug button).
    void TakePart(managed::Ref<PartBase> part);

    virtual void SetCollected(bool hidden);
    virtual void Collect();
    virtual void OnCollected();
    virtual void OnUiEvent(UiEvent event);
    // The saved identity; empty for boxes that are not saved.
    virtual managed::Ref<managed::String> GetBoxKey();

    void ResetToStart();
    bool IsHidden() const { return isHidden; }
    ZelvoEngine::Vector3 StartPosition() const { return startPosition; }
    static managed::Ref<PartBase> FindPartInParents(managed::Ref<ZelvoEngine::Collider> collider);
    // Whether a touch by this part counts as the machine reaching the box.
    static bool CountsAsContact(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider);

protected:
    void LoadSavedState();
    // The clone of the effect and the sound; the announcing box has a sound of its own.
    void PlayCollectPresentation(bool announcing);
    static void SetChildrenShown(const managed::Ref<ZelvoEngine::Transform>& parent, bool shown);
};
}  // namespace Game
