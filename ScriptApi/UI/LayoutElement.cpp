/*
 * Stores the layout settings of one object and turns changes to them into rebuild requests. The
 * setters go through Set, while the callbacks call SetDirty directly; both routes meet in
 * SetDirty, which drops the request when the component is not active. No size is worked out here,
 * so a rebuild reads the fields just as they were last written. The registration makes the fields,
 * methods and interfaces known to the managed runtime.
 */
#include "ScriptApi/UI/LayoutElement.h"

#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

MANAGED_REGISTER(ZelvoEngine::UI::LayoutElement, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "LayoutElement")
{
    // LayoutComponentCache tests the registered class for these interfaces, so without the two
    // entries its search would pass this component over, even though the C++ class derives from
    // both.
    builder.template Implements<ZelvoEngine::UI::ILayoutElement>();
    builder.template Implements<ZelvoEngine::UI::ILayoutIgnorer>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Layout/Layout Element"), 140));
    MANAGED_FIELD(m_IgnoreLayout).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MinWidth).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MinHeight).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_PreferredWidth).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_PreferredHeight).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FlexibleWidth).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FlexibleHeight).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_ignoreLayout).Virtual();
    MANAGED_METHOD(set_ignoreLayout).Virtual();
    MANAGED_METHOD(get_minWidth).Virtual();
    MANAGED_METHOD(set_minWidth).Virtual();
    MANAGED_METHOD(get_minHeight).Virtual();
    MANAGED_METHOD(set_minHeight).Virtual();
    MANAGED_METHOD(get_preferredWidth).Virtual();
    MANAGED_METHOD(set_preferredWidth).Virtual();
    MANAGED_METHOD(get_preferredHeight).Virtual();
    MANAGED_METHOD(set_preferredHeight).Virtual();
    MANAGED_METHOD(get_flexibleWidth).Virtual();
    MANAGED_METHOD(set_flexibleWidth).Virtual();
    MANAGED_METHOD(get_flexibleHeight).Virtual();
    MANAGED_METHOD(set_flexibleHeight).Virtual();
    MANAGED_METHOD(get_layoutPriority).Virtual();
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(CalculateLayoutInputVertical).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnTransformParentChanged).Virtual();
    MANAGED_METHOD(OnDidApplyAnimationProperties).Virtual();
    MANAGED_METHOD(OnBeforeTransformParentChanged).Virtual();
}

namespace ZelvoEngine::UI
{
// SetValue gets the field by reference, and its result decides whether a rebuild is requested, so
// the setters share one rule. The template can stay in this source file because it is private and
// used by the setters below, with bool and float.
template <class T>
void LayoutElement::Set(T& field, T value)
{
    if (SetPropertyUtility::SetValue(field, value))
        SetDirty();
}

void LayoutElement::set_ignoreLayout(bool value) { Set(m_IgnoreLayout, value); }
void LayoutElement::set_minWidth(float value) { Set(m_MinWidth, value); }
void LayoutElement::set_minHeight(float value) { Set(m_MinHeight, value); }
void LayoutElement::set_preferredWidth(float value) { Set(m_PreferredWidth, value); }
void LayoutElement::set_preferredHeight(float value) { Set(m_PreferredHeight, value); }
void LayoutElement::set_flexibleWidth(float value) { Set(m_FlexibleWidth, value); }
void LayoutElement::set_flexibleHeight(float value) { Set(m_FlexibleHeight, value); }

void LayoutElement::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutElement::OnDisable()
{
    SetDirty();
    UIBehaviour::OnDisable();
}

// Pairs with OnBeforeTransformParentChanged: one marks while the object still sits under the old
// parent, the other once it is under the new one, so that both places can be laid out again.
void LayoutElement::OnTransformParentChanged() { SetDirty(); }
void LayoutElement::OnDidApplyAnimationProperties() { SetDirty(); }
void LayoutElement::OnBeforeTransformParentChanged() { SetDirty(); }

void LayoutElement::SetDirty()
{
    // A value changed while inactive is still stored; OnEnable makes the request that was skipped
    // here.
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(managed::As<RectTransform>(get_transform()));
}
}  // namespace ZelvoEngine::UI
