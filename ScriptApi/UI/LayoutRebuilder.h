#pragma once
// ZelvoEngine.UI.LayoutRebuilder: the queued rebuild of one layout root. Marking a rect transform
// walks up through enabled layout groups to the topmost one and queues that root once (two
// rebuilders of one root are equal). In the layout stage it runs the calculation pass bottom-up
// and the control pass top-down, horizontally, then vertically.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/ICanvasElement.h"

namespace ZelvoEngine::UI
{
class LayoutRebuilder final : public managed::Object, public ICanvasElement
{
    MANAGED_CLASS(LayoutRebuilder, managed::Object)
public:
    LayoutRebuilder() = default;
    explicit LayoutRebuilder(managed::Ref<RectTransform> controller);

    static void MarkLayoutForRebuild(managed::Ref<RectTransform> rect);
    // Subscribes the reapply handler to the rect transforms' reapply event, once.
    static void SubscribeToReapply();
    static void ReapplyDrivenProperties(managed::Ref<RectTransform> driven);

    void Rebuild(CanvasUpdate executing) override;
    managed::Ref<Transform> get_transform() override;
    bool IsDestroyed() override;

    bool Equals(managed::Object* other) override;
    int32_t GetHashCode() override { return m_CachedHashFromTransform; }
    managed::Ref<managed::String> ToString() override;

private:
    static bool ValidLayoutGroup(const managed::Ref<RectTransform>& parent);
    static bool ValidController(const managed::Ref<RectTransform>& layoutRoot);
    template <class Action>
    static void PerformLayoutCalculation(const managed::Ref<RectTransform>& rect, Action action);
    template <class Action>
    static void PerformLayoutControl(const managed::Ref<RectTransform>& rect, Action action);

    managed::Ref<RectTransform> m_ToRebuild;
    int32_t m_CachedHashFromTransform = 0;
};
}  // namespace ZelvoEngine::UI
