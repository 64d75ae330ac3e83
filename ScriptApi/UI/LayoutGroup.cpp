/*
 * Gathers the children that take part in a layout, keeps the total sizes per axis and places
 * children inside the padded rect. CalculateLayoutInputHorizontal has to come before placement,
 * since it refills m_RectChildren and clears the tracker that SetChildAlongAxis fills. The class
 * is registered as abstract and offers GetStartOffset, SetLayoutInputForAxis and SetChildAlongAxis
 * as building blocks for subclasses. Axis 0 is horizontal and axis 1 vertical. Changes reach
 * LayoutRebuilder either directly or through MarkLayoutDirty.
 */
#include "ScriptApi/UI/LayoutGroup.h"

#include <cmath>

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/UI/LayoutChildren.h"
#include "ScriptApi/UI/LayoutComponentCache.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/PooledComponentList.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

MANAGED_REGISTER(ZelvoEngine::UI::LayoutGroup, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "LayoutGroup")
{
    builder.Abstract();
    builder.template Implements<ZelvoEngine::UI::ILayoutElement>();
    builder.template Implements<ZelvoEngine::UI::ILayoutGroup>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::DisallowMultipleInclusionAttribute>());
    MANAGED_FIELD(m_Padding).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    // Data saved under the earlier name m_Alignment still loads into this field; without the
    // second attribute that stored alignment would be lost.
    MANAGED_FIELD(m_ChildAlignment)
        .Protected()
        .Attribute(managed::New<ZelvoEngine::SerializeField>())
        .Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_Alignment")));
    MANAGED_FIELD(m_TotalMinSize).Private();
    MANAGED_FIELD(m_TotalPreferredSize).Private();
    MANAGED_FIELD(m_TotalFlexibleSize).Private();
    MANAGED_FIELD(m_Tracker).Protected();
    MANAGED_FIELD(m_RectChildren).Protected();
    MANAGED_FIELD(m_Rect).Private();
    MANAGED_METHOD(get_padding);
    MANAGED_METHOD(set_padding);
    MANAGED_METHOD(get_childAlignment);
    MANAGED_METHOD(set_childAlignment);
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(get_minWidth).Virtual();
    MANAGED_METHOD(get_preferredWidth).Virtual();
    MANAGED_METHOD(get_flexibleWidth).Virtual();
    MANAGED_METHOD(get_minHeight).Virtual();
    MANAGED_METHOD(get_preferredHeight).Virtual();
    MANAGED_METHOD(get_flexibleHeight).Virtual();
    MANAGED_METHOD(get_layoutPriority).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnDidApplyAnimationProperties).Virtual();
    MANAGED_METHOD(OnRectTransformDimensionsChange).Virtual();
    MANAGED_METHOD(OnTransformChildrenChanged);
    MANAGED_METHOD(MarkLayoutDirty);
    MANAGED_METHOD(GetStartOffset);
    MANAGED_METHOD(SetLayoutInputForAxis);
    MANAGED_METHOD(SetChildAlongAxis);
    MANAGED_METHOD(get_isRootLayoutGroup);
}

namespace ZelvoEngine::UI
{
namespace
{
// Layout values come from stored data and scripts: a size or position that is not a number is
// placed as 0 rather than spread through the rect transforms.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// The first layout ignorer on the child decides, enabled or not.
bool FirstIgnorerIgnores(const managed::Ref<RectTransform>& child)
{
    // Inside an open cache scope this view lists components of every layout role, so entries
    // without an ignorer have to be passed over.
    const LayoutComponents components(child, LayoutRole::Ignorer);
    for (size_t i = 0; i < components.Count(); ++i)
        if (ILayoutIgnorer* ignorer = components.At(i).ignorer)
            return ignorer->get_ignoreLayout();
    return false;
}
}  // namespace

LayoutGroup::LayoutGroup()
    : m_Padding(RectOffset::Create(0, 0, 0, 0)), m_RectChildren(managed::New<managed::List<managed::Ref<RectTransform>>>())
{
}

void LayoutGroup::set_padding(managed::Ref<RectOffset> value) { SetPropertyUtility::SetLayoutProperty(*this, m_Padding, value); }
void LayoutGroup::set_childAlignment(TextAnchor value) { SetPropertyUtility::SetLayoutProperty(*this, m_ChildAlignment, value); }

managed::Ref<RectTransform> LayoutGroup::get_rectTransform()
{
    if (m_Rect.IsNull())
        m_Rect = managed::As<RectTransform>(get_transform());
    return m_Rect;
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_RectChildren->Clear();
    managed::Ref<RectTransform> rect = get_rectTransform();
    // The count is read anew each round because get_ignoreLayout can run component code that
    // changes the children.
    for (int32_t i = 0; i < LayoutChildren::Count(rect); ++i)
    {
        managed::Ref<RectTransform> child = LayoutChildren::At(rect, i);
        // A child with a plain transform comes back as null. That test has to come first, since
        // IsActive needs an engine transform behind the child.
        if (child.IsNull() || !LayoutChildren::IsActive(child))
            continue;
        if (FirstIgnorerIgnores(child))
            continue;
        m_RectChildren->Add(child);
    }
    // Drops the records of the previous layout, so a child that has left the list is no longer
    // held as driven; SetChildAlongAxis adds the current ones again.
    m_Tracker.Clear();
}

float LayoutGroup::PaddingAlong(int32_t axis)
{
    if (m_Padding.IsNull())
        return 0;
    return static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
}

float LayoutGroup::PaddingStart(int32_t axis)
{
    if (m_Padding.IsNull())
        return 0;
    return static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
}

float LayoutGroup::RectSizeAlong(int32_t axis) { return get_rectTransform()->get_rect().get_size().get_Item(axis); }

// Adds a share of the free space to the leading padding. With a width of 200, padding of 10 on
// each side and content of 100, the surplus is 80; alignment value 5 gives factor 1 horizontally,
// so the start is 90 and the content ends at 190. Oversized content makes the surplus negative,
// and the start can then fall before the padding.
float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float requiredSpace = requiredSpaceWithoutPadding + PaddingAlong(axis);
    const float surplus = RectSizeAlong(axis) - requiredSpace;
    const int32_t alignment = static_cast<int32_t>(m_ChildAlignment);
    // Values 0 to 8 run row by row, three to a row: the remainder picks the column, the integer
    // quotient the row. Value 5 gives 1 horizontally and 0.5 vertically.
    const float factor = (axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
    return PaddingStart(axis) + surplus * factor;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    m_TotalMinSize.set_Item(axis, totalMin);
    m_TotalPreferredSize.set_Item(axis, totalPreferred);
    m_TotalFlexibleSize.set_Item(axis, totalFlexible);
}

void LayoutGroup::SetChildAlongAxis(const managed::Ref<RectTransform>& child, int32_t axis, float position, float size)
{
    if (child.IsNull())
        return;
    m_Tracker.Add(managed::Ref<Object>(this), child, 0);
    // Each value is made finite on its own, so a bad position does not discard a good size.
    child->AnchorToParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, Finite(position), Finite(size));
}

bool LayoutGroup::get_isRootLayoutGroup()
{
    // Only the direct parent counts: a group further up still leaves this one a root.
    managed::Ref<Transform> parent = get_transform()->get_parent();
    if (parent.IsNull())
        return true;
    PooledComponentList groups;
    groups.FillScriptComponents<ILayoutGroup>(parent);
    return groups.Count() == 0;
}

void LayoutGroup::OnEnable()
{
    UIBehaviour::OnEnable();
    MarkLayoutDirty();
}

void LayoutGroup::OnDisable()
{
    m_Tracker.Clear();
    // Calls the rebuilder directly, because MarkLayoutDirty would drop the request if IsActive
    // already answers false here.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

void LayoutGroup::OnDidApplyAnimationProperties() { MarkLayoutDirty(); }
void LayoutGroup::OnTransformChildrenChanged() { MarkLayoutDirty(); }

void LayoutGroup::OnRectTransformDimensionsChange()
{
    UIBehaviour::OnRectTransformDimensionsChange();
    // A nested group is resized by its parent group's layout; marking it here would ask for
    // another rebuild in answer to the one that resized it.
    if (get_isRootLayoutGroup())
        MarkLayoutDirty();
}

void LayoutGroup::MarkLayoutDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}
}  // namespace ZelvoEngine::UI
