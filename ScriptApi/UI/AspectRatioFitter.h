#pragma once
// ZelvoEngine.UI.AspectRatioFitter: keeps its rect transform at a width-to-height ratio, driven by
// its own width or height, or fitted inside or around its parent.
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/SelfFitter.h"

namespace ZelvoEngine::UI
{
class AspectRatioFitter : public SelfFitter
{
    MANAGED_CLASS(AspectRatioFitter, UIBehaviour)
public:
    enum class AspectMode : int32_t
    {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4,
    };

    AspectMode get_aspectMode() const { return m_AspectMode; }
    void set_aspectMode(AspectMode value);
    float get_aspectRatio() const { return m_AspectRatio; }
    void set_aspectRatio(float value);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    // Updates the rect at once while active.
    void MarkLayoutDirty() override;

    AspectMode m_AspectMode = AspectMode::None;
    float m_AspectRatio = 1;
    DrivenRectTracker m_Tracker;

protected:
    DrivenRectTracker& GetTracker() override { return m_Tracker; }
    managed::Ref<RectTransform>& RectCache() override { return m_Rect; }

private:
    void UpdateRect();
    Vector2 GetParentSize();

    managed::Ref<RectTransform> m_Rect;
};
MANAGED_ENUM_DECL(AspectRatioFitter::AspectMode)
}  // namespace ZelvoEngine::UI
