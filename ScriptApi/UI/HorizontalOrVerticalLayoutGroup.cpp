/*
 * Measures and places the children of a row or column, one axis at a time. CalcAlongAxis combines
 * the children's minimum, preferred and flexible sizes into totals for the group, and
 * SetChildrenAlongAxis later divides the real size of the rect by those totals, so the calculation
 * for an axis has to run before its placement. Both passes read a child through SizesOf and take
 * the gap from Spacing, which keeps the totals and the placement in agreement.
 */
#include "ScriptApi/UI/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/UI/LayoutUtility.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

MANAGED_REGISTER(ZelvoEngine::UI::HorizontalOrVerticalLayoutGroup, ZelvoEngine::kEngineImage, "ZelvoEngine.UI",
                 "HorizontalOrVerticalLayoutGroup")
{
    builder.Abstract();
    // Managed code sees these three fields as protected, although the C++ members are public;
    // other classes go through the properties below.
    MANAGED_FIELD(m_Spacing).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ChildForceExpandWidth).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ChildForceExpandHeight).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_spacing);
    MANAGED_METHOD(set_spacing);
    MANAGED_METHOD(get_childForceExpandWidth);
    MANAGED_METHOD(set_childForceExpandWidth);
    MANAGED_METHOD(get_childForceExpandHeight);
    MANAGED_METHOD(set_childForceExpandHeight);
    MANAGED_METHOD(CalcAlongAxis);
    MANAGED_METHOD(SetChildrenAlongAxis);
}

namespace ZelvoEngine::UI
{
namespace
{
// Not-a-number reads as 0.
float Clamp01(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

// The lower limit is checked first: a value under it takes it, even when it exceeds the upper.
float Clamp(float value, float lower, float upper)
{
    if (value < lower)
        return lower;
    // A value that is not a number fails both comparisons and is returned unchanged.
    return value > upper ? upper : value;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::set_spacing(float value) { SetPropertyUtility::SetLayoutProperty(*this, m_Spacing, value); }
void HorizontalOrVerticalLayoutGroup::set_childForceExpandWidth(bool value)
{
    SetPropertyUtility::SetLayoutProperty(*this, m_ChildForceExpandWidth, value);
}
void HorizontalOrVerticalLayoutGroup::set_childForceExpandHeight(bool value)
{
    SetPropertyUtility::SetLayoutProperty(*this, m_ChildForceExpandHeight, value);
}

// Spacing that is not a number counts as none, so that no position becomes one.
float HorizontalOrVerticalLayoutGroup::Spacing() const { return std::isfinite(m_Spacing) ? m_Spacing : 0.0f; }

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(const managed::Ref<RectTransform>& child,
                                                                                     int32_t axis)
{
    ChildSizes sizes{LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
                     LayoutUtility::GetFlexibleSize(child, axis)};
    // A child with flexible size 0 counts as 1, while one with 3 keeps 3. With force expand on, a
    // single child is enough to make the flexible total positive, so surplus space is shared out
    // instead of shifting the block.
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    const float padding = PaddingAlong(axis);
    const float spacing = Spacing();
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0;
    // True when the axis runs across the children: for a row (isVertical false) axis 0 gives false
    // and axis 1 gives true.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int32_t count = m_RectChildren->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        const ChildSizes sizes = SizesOf(m_RectChildren->get_Item(i), axis);
        if (alongOtherAxis)
        {
            // Across the children the largest one decides, and padding is added per child because
            // the running total already starts at the padding.
            totalMin = std::max(totalMin, sizes.min + padding);
            totalPreferred = std::max(totalPreferred, sizes.preferred + padding);
            totalFlexible = std::max(totalFlexible, sizes.flexible);
        }
        else
        {
            totalMin += sizes.min + spacing;
            totalPreferred += sizes.preferred + spacing;
            totalFlexible += sizes.flexible;
        }
    }
    // The loop added one gap per child, one too many. Three children of minimum 20 with spacing 5
    // and padding 10 give 10 + 75 - 5 = 80. An empty group added no gap and stays at its padding.
    if (!alongOtherAxis && count > 0)
    {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below minimum, which the interpolation in SetChildrenAlongAxis
    // relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
{
    const float size = RectSizeAlong(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int32_t count = m_RectChildren->get_Count();
    if (alongOtherAxis)
    {
        const float innerSize = size - PaddingAlong(axis);
        for (int32_t i = 0; i < count; ++i)
        {
            const managed::Ref<RectTransform> child = m_RectChildren->get_Item(i);
            const ChildSizes sizes = SizesOf(child, axis);
            // With size 200 and padding 20 the inner size is 180: a child preferring 100 gets 100
            // if it is not flexible and 180 if it is. A minimum of 250 wins over both and
            // overflows the group.
            const float requiredSpace = Clamp(innerSize, sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, requiredSpace), requiredSpace);
        }
        return;
    }

    const float spacing = Spacing();
    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    float position = PaddingStart(axis);
    // Nothing will take up the surplus, so the block is aligned as a whole. The total includes the
    // padding, which is taken off because GetStartOffset is given the space of the content alone.
    if (totalFlexible == 0 && totalPreferred < size)
        position = GetStartOffset(axis, totalPreferred - PaddingAlong(axis));

    float minToPreferred = 0;
    // Equal totals would divide by zero. With size 100, minimum 60 and preferred 140 the factor is
    // 0.5, so a child of 20 to 60 becomes 40.
    if (totalMin != totalPreferred)
        minToPreferred = Clamp01((size - totalMin) / (totalPreferred - totalMin));
    float perFlexible = 0;
    // Surplus per unit of flexible size: 300 against a preferred 200 with a flexible total of 4
    // gives 25, so a child of flexible size 2 grows by 50.
    if (size > totalPreferred && totalFlexible > 0)
        perFlexible = (size - totalPreferred) / totalFlexible;

    for (int32_t i = 0; i < count; ++i)
    {
        const managed::Ref<RectTransform> child = m_RectChildren->get_Item(i);
        const ChildSizes sizes = SizesOf(child, axis);
        float childSize = sizes.min + (sizes.preferred - sizes.min) * minToPreferred;
        childSize += sizes.flexible * perFlexible;
        SetChildAlongAxis(child, axis, position, childSize);
        position += childSize + spacing;
    }
}
}  // namespace ZelvoEngine::UI
