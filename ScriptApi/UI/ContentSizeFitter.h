#pragma once
// ZelvoEngine.UI.ContentSizeFitter: sizes its own rect transform, axis by axis, to the minimum or
// preferred size its layout elements report, keeping its anchors.
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/SelfFitter.h"

namespace ZelvoEngine::UI
{
class ContentSizeFitter : public SelfFitter
{
    MANAGED_CLASS(ContentSizeFitter, UIBehaviour)
public:
    enum class FitMode : int32_t
    {
        Unconstrained = 0,
        MinSize = 1,
        PreferredSize = 2,
    };

    FitMode get_horizontalFit() const { return m_HorizontalFit; }
    void set_horizontalFit(FitMode value);
    FitMode get_verticalFit() const { return m_VerticalFit; }
    void set_verticalFit(FitMode value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // Requests a rebuild of its layout while it is active.
    void MarkLayoutDirty() override;

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    DrivenRectTracker m_Tracker;

protected:
    DrivenRectTracker& GetTracker() override { return m_Tracker; }
    managed::Ref<RectTransform>& RectCache() override { return m_Rect; }

private:
    void HandleSelfFittingAlongAxis(int32_t axis);

    managed::Ref<RectTransform> m_Rect;
};
MANAGED_ENUM_DECL(ContentSizeFitter::FitMode)
}  // namespace ZelvoEngine::UI
