/*
 * Resizes a rect transform to a width-to-height ratio, either from one of its own sides or from
 * its parent's size. The two layout passes are empty, so all the work happens in UpdateRect,
 * reached through MarkLayoutDirty, and only while the component is active. Each update drops the
 * previous claims on the rect in the tracker before the current mode makes its own.
 */
#include "ScriptApi/UI/AspectRatioFitter.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

// Reads like the content size fitter's block: both self controllers have members of the same kinds,
// and each class registers its own fields and methods, in declaration order.
MANAGED_REGISTER(ZelvoEngine::UI::AspectRatioFitter, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "AspectRatioFitter")
{
    builder.template Implements<ZelvoEngine::UI::ILayoutSelfController>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Layout/Aspect Ratio Fitter"), 142));
    MANAGED_FIELD(m_AspectMode).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_AspectRatio).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Tracker).Private();
    MANAGED_FIELD(m_Rect).Private();
    MANAGED_METHOD(get_aspectMode);
    MANAGED_METHOD(set_aspectMode);
    MANAGED_METHOD(get_aspectRatio);
    MANAGED_METHOD(set_aspectRatio);
    MANAGED_METHOD(SetLayoutHorizontal).Virtual();
    MANAGED_METHOD(SetLayoutVertical).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnRectTransformDimensionsChange).Virtual();
    MANAGED_METHOD(MarkLayoutDirty);
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(AspectRatioFitter::AspectMode, kEngineImage, "ZelvoEngine.UI", "AspectRatioFitter/AspectMode")
MANAGED_ENUM_NAMES(AspectRatioFitter::AspectMode, {"None", AspectRatioFitter::AspectMode::None},
                   {"WidthControlsHeight", AspectRatioFitter::AspectMode::WidthControlsHeight},
                   {"HeightControlsWidth", AspectRatioFitter::AspectMode::HeightControlsWidth},
                   {"FitInParent", AspectRatioFitter::AspectMode::FitInParent},
                   {"EnvelopeParent", AspectRatioFitter::AspectMode::EnvelopeParent})

void AspectRatioFitter::set_aspectMode(AspectMode value) { SetPropertyUtility::SetLayoutProperty(*this, m_AspectMode, value); }
void AspectRatioFitter::set_aspectRatio(float value) { SetPropertyUtility::SetLayoutProperty(*this, m_AspectRatio, value); }

void AspectRatioFitter::MarkLayoutDirty() { UpdateRect(); }

// A parent that is missing or is not a RectTransform counts as zero-sized, which makes the size
// delta of the two parent modes zero as well.
Vector2 AspectRatioFitter::GetParentSize()
{
    managed::Ref<RectTransform> parent = managed::As<RectTransform>(get_rectTransform()->get_parent());
    if (parent.IsNull())
        return Vector2();
    return parent->get_rect().get_size();
}

void AspectRatioFitter::UpdateRect()
{
    if (!IsActive())
        return;
    managed::Ref<RectTransform> rect = get_rectTransform();
    // Cleared before the mode is looked at, so switching to None releases the rect and leaves its
    // size as it was.
    m_Tracker.Clear();
    switch (m_AspectMode)
    {
    case AspectMode::WidthControlsHeight:
        m_Tracker.Add(managed::Ref<Object>(this), rect, 0);
        // The ratio is width over height: a width of 200 at ratio 2 gives a height of 100.
        rect->SetSizeAlongAxis(RectAxis::Vertical, rect->get_rect().get_width() / m_AspectRatio);
        break;
    case AspectMode::HeightControlsWidth:
        m_Tracker.Add(managed::Ref<Object>(this), rect, 0);
        // The inverse case: a height of 100 at ratio 2 gives a width of 200.
        rect->SetSizeAlongAxis(RectAxis::Horizontal, rect->get_rect().get_height() * m_AspectRatio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
    {
        m_Tracker.Add(managed::Ref<Object>(this), rect, 0);
        // Anchors and position are reset first, because the size delta below is only right for a
        // rect stretched over its parent.
        rect->set_anchorMin(Vector2(0, 0));
        rect->set_anchorMax(Vector2(1, 1));
        rect->set_anchoredPosition(Vector2(0, 0));
        const Vector2 parentSize = GetParentSize();
        // Anchors stretch over the whole parent, so the size delta is the size minus the parent's.
        Vector2 sizeDelta;
        // The left side asks whether the parent is wider than the ratio; comparing it with the
        // mode swaps the answer between fitting and enveloping. For a 200 by 100 parent at ratio 1
        // it is true: FitInParent takes the else branch, with delta (-100, 0) and size 100 by 100,
        // while EnvelopeParent takes the first, with delta (0, 100) and size 200 by 200.
        if ((parentSize.y * m_AspectRatio < parentSize.x) != (m_AspectMode == AspectMode::FitInParent))
            sizeDelta = Vector2(0, parentSize.x / m_AspectRatio - parentSize.y);
        else
            sizeDelta = Vector2(parentSize.y * m_AspectRatio - parentSize.x, 0);
        rect->set_sizeDelta(sizeDelta);
        break;
    }
    default:
        break;
    }
}
}  // namespace ZelvoEngine::UI
