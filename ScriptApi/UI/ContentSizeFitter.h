#pragma once
// ZelvoEngine.UI.ContentSizeFitter: sizes its own rect transform, axis by axis, to the minimum or
// preferred size its layout elements report, keeping its anchors.
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController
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

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    // Requests a rebuild of its layout while it is active.
    void MarkLayoutDirty();

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    DrivenRectTracker m_Tracker;

private:
    managed::Ref<RectTransform> get_rectTransform();
    void HandleSelfFittingAlongAxis(int32_t axis);

    managed::Ref<RectTransform> m_Rect;
};
MANAGED_ENUM_DECL(ContentSizeFitter::FitMode)
}  // namespace ZelvoEngine::UI
