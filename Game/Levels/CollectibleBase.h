#pragma once
// CollectibleBase: a level object the contraption picks up by touching it with any of its parts. It
// plays the pickup presentation, hides, and hands over to its derived class (OnCollected); the
// pickup is also announced to listeners such as the collect-all tracker. A collectible found in an
// earlier play starts in its found look.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Delegate.h"

namespace ZelvoEngine
{
class Collider;
class GameObject;
class Transform;
}  // namespace ZelvoEngine

namespace Game
{
class CollectibleBase : public BaseBehaviour
{
    MANAGED_CLASS(CollectibleBase, BaseBehaviour)
public:
    using PickedEvent = managed::Delegate<void(managed::Ref<CollectibleBase>)>;
    // The child that marks a collectible never found; the found look goes without it.
    static constexpr const char* kUnfoundMarkName = "UnfoundMark";

    managed::Ref<ZelvoEngine::GameObject> collectEffect;
    managed::Ref<managed::String> id;
    bool isHidden = false;
    bool isCollected = false;
    managed::Ref<PickedEvent> Picked;

    void Start();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void Collect();
    void SetHidden(bool hidden);
    bool IsHidden() const { return isHidden; }
    managed::Ref<managed::String> get_Id() { return id; }
    void add_Picked(managed::Ref<PickedEvent> handler) { Picked = PickedEvent::Combine(Picked, handler); }
    void remove_Picked(managed::Ref<PickedEvent> handler) { Picked = PickedEvent::Remove(Picked, handler); }

    // The saved identity: the object's name unless a derived class knows better.
    virtual managed::Ref<managed::String> GetId();
    virtual void OnCollected();
    // Whether the pickup counts among the director's pickups of the run.
    virtual bool CountsAsPickup();

    // The current level's name, or none outside a level context.
    static managed::Ref<managed::String> CurrentLevelName();
    // The saved found-state (0 never found, 1 found, 2 found and paid). A damaged entry is reported,
    // removed and read as never found, so that the find is recorded afresh.
    static int32_t ReadFoundState(const managed::Ref<managed::String>& level, const managed::Ref<managed::String>& id);

private:
    static void SetShown(const managed::Ref<ZelvoEngine::Transform>& at, bool shown);
};
}  // namespace Game
