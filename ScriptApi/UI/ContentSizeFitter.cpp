#include "ScriptApi/UI/ContentSizeFitter.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/LayoutUtility.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

// Reads like the aspect ratio fitter's block: both self controllers have members of the same kinds,
// and each class registers its own fields and methods, in declaration order.
MANAGED_REGISTER(ZelvoEngine::UI::ContentSizeFitter, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ContentSizeFitter")
{
    builder.template Implements<ZelvoEngine::UI::ILayoutSelfController>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Layout/Content Size Fitter"), 141));
    MANAGED_FIELD(m_HorizontalFit).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_VerticalFit).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Tracker).Private();
    MANAGED_FIELD(m_Rect).Private();
    MANAGED_METHOD(get_horizontalFit);
    MANAGED_METHOD(set_horizontalFit);
    MANAGED_METHOD(get_verticalFit);
    MANAGED_METHOD(set_verticalFit);
    MANAGED_METHOD(SetLayoutHorizontal).Virtual();
    MANAGED_METHOD(SetLayoutVertical).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnRectTransformDimensionsChange).Virtual();
    MANAGED_METHOD(MarkLayoutDirty);
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(ContentSizeFitter::FitMode, kEngineImage, "ZelvoEngine.UI", "ContentSizeFitter/FitMode")
MANAGED_ENUM_NAMES(ContentSizeFitter::FitMode, {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                   {"MinSize", ContentSizeFitter::FitMode::MinSize}, {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize})

void ContentSizeFitter::set_horizontalFit(FitMode value) { SetPropertyUtility::SetLayoutProperty(*this, m_HorizontalFit, value); }
void ContentSizeFitter::set_verticalFit(FitMode value) { SetPropertyUtility::SetLayoutProperty(*this, m_VerticalFit, value); }

void ContentSizeFitter::MarkLayoutDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (fit != FitMode::MinSize && fit != FitMode::PreferredSize)
        return;
    managed::Ref<RectTransform> rect = get_rectTransform();
    m_Tracker.Add(managed::Ref<Object>(this), rect, 0);
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeAlongAxis(static_cast<RectAxis>(axis), size);
}
}  // namespace ZelvoEngine::UI
