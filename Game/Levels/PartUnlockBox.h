#pragma once
// PartUnlockBox: a saved part box that pays the box reward and grants the level a number of parts of
// one kind. The first find also shows the part's preview and, once per part kind, queues the
// new-part notice for the return to building.
#include "Game/Levels/PartBox.h"
#include "Platform/Managed/Delegate.h"

namespace ZelvoEngine
{
class AnimationClip;
}  // namespace ZelvoEngine

namespace Game
{
class PartUnlockBox : public PartBox
{
    MANAGED_CLASS(PartUnlockBox, PartBox)
public:
    using BoxEvent = managed::Delegate<void()>;
    using BoxCollectedEvent = managed::Delegate<void(managed::Ref<PartBox>)>;
    static constexpr const char* kNoticeKeyPrefix = "PartNoticeShown_";
    static constexpr const char* kPreviewRootFormat = "PartPreview_";
    static constexpr const char* kPreviewName = "PartPreview";

    int32_t partKind = 0;
    int32_t partAmount = 0;
    managed::Ref<ZelvoEngine::GameObject> noticeContent;
    managed::Ref<ZelvoEngine::AnimationClip> revealClip;
    managed::Ref<ZelvoEngine::Transform> previewTransform;
    managed::Ref<ZelvoEngine::GameObject> previewRoot;
    bool noticePending = false;
    managed::Ref<BoxCollectedEvent> Collected;
    static managed::Ref<BoxEvent> AnyCollected;

    void Awake();
    void OnCollected() override;
    void OnUiEvent(UiEvent event) override;
    managed::Ref<managed::String> GetBoxKey() override;

    void add_Collected(managed::Ref<BoxCollectedEvent> handler) { Collected = BoxCollectedEvent::Combine(Collected, handler); }
    void remove_Collected(managed::Ref<BoxCollectedEvent> handler)
    {
        Collected = BoxCollectedEvent::Remove(Collected, handler);
    }
    static void add_AnyCollected(managed::Ref<BoxEvent> handler) { AnyCollected = BoxEvent::Combine(AnyCollected, handler); }
    static void remove_AnyCollected(managed::Ref<BoxEvent> handler) { AnyCollected = BoxEvent::Remove(AnyCollected, handler); }

    managed::Ref<managed::String> NoticeKey() const;

private:
    void BuildPreview();
    void Unlock(const managed::Ref<managed::String>& level);
};
}  // namespace Game
