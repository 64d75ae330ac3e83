/*
 * Answers how large a rect transform wants to be by asking the enabled layout elements on it. The
 * single-size queries all end in GetLayoutProperty, which walks the elements with a selector for
 * one property. GetSizes applies the same rule to three properties in one walk, using a Candidate
 * for each. The two routes must be changed together, or a layout group would see other sizes than
 * a caller of the single queries.
 */
#include "ScriptApi/UI/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/LayoutComponentCache.h"

namespace layoututility_detail
{
using ZelvoEngine::UI::ILayoutElement;
using Selector = ZelvoEngine::UI::LayoutUtility::PropertySelector;

// Free functions with the selector's signature, so that each can serve as the template argument of
// SelectorOf and thereby get a static selector of its own.
float MinWidth(managed::Ref<ILayoutElement> e) { return e->get_minWidth(); }
float PreferredWidth(managed::Ref<ILayoutElement> e) { return e->get_preferredWidth(); }
float FlexibleWidth(managed::Ref<ILayoutElement> e) { return e->get_flexibleWidth(); }
float MinHeight(managed::Ref<ILayoutElement> e) { return e->get_minHeight(); }
float PreferredHeight(managed::Ref<ILayoutElement> e) { return e->get_preferredHeight(); }
float FlexibleHeight(managed::Ref<ILayoutElement> e) { return e->get_flexibleHeight(); }

// Made once per property: the size queries allocate nothing.
template <float (*Property)(managed::Ref<ILayoutElement>)>
const managed::Ref<Selector>& SelectorOf()
{
    static const managed::Ref<Selector> s_Selector = Selector::FromFunction(Property);
    return s_Selector;
}
}  // namespace layoututility_detail

MANAGED_REGISTER(ZelvoEngine::UI::LayoutUtility, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "LayoutUtility")
{
    builder.Sealed();
    MANAGED_METHOD(GetMinSize);
    MANAGED_METHOD(GetPreferredSize);
    MANAGED_METHOD(GetFlexibleSize);
    MANAGED_METHOD(GetMinWidth);
    MANAGED_METHOD(GetPreferredWidth);
    MANAGED_METHOD(GetFlexibleWidth);
    MANAGED_METHOD(GetMinHeight);
    MANAGED_METHOD(GetPreferredHeight);
    MANAGED_METHOD(GetFlexibleHeight);
    // The name is overloaded, so the signature is spelled out to pick the version without the
    // source output.
    MANAGED_METHOD_OVERLOAD(GetLayoutProperty, float (*)(managed::Ref<ZelvoEngine::RectTransform>,
                                                         managed::Ref<ZelvoEngine::UI::LayoutUtility::PropertySelector>, float));
}

namespace ZelvoEngine::UI
{
using namespace layoututility_detail;

float LayoutUtility::GetMinSize(managed::Ref<RectTransform> rect, int32_t axis)
{
    // Axis 0 is horizontal and any other value counts as vertical. Only one branch runs, so moving
    // rect in both is sound.
    return axis == 0 ? GetMinWidth(std::move(rect)) : GetMinHeight(std::move(rect));
}
float LayoutUtility::GetPreferredSize(managed::Ref<RectTransform> rect, int32_t axis)
{
    return axis == 0 ? GetPreferredWidth(std::move(rect)) : GetPreferredHeight(std::move(rect));
}
float LayoutUtility::GetFlexibleSize(managed::Ref<RectTransform> rect, int32_t axis)
{
    return axis == 0 ? GetFlexibleWidth(std::move(rect)) : GetFlexibleHeight(std::move(rect));
}

float LayoutUtility::GetMinWidth(managed::Ref<RectTransform> rect) { return GetLayoutProperty(rect, SelectorOf<&MinWidth>(), 0); }
float LayoutUtility::GetPreferredWidth(managed::Ref<RectTransform> rect)
{
    // The two queries may be won by different elements, so a preferred width can come out below
    // the minimum: a minimum of 100 and a preferred width of 60 give 100. rect is copied rather
    // than moved because both calls need it.
    return std::max(GetLayoutProperty(rect, SelectorOf<&MinWidth>(), 0), GetLayoutProperty(rect, SelectorOf<&PreferredWidth>(), 0));
}
float LayoutUtility::GetFlexibleWidth(managed::Ref<RectTransform> rect)
{
    return GetLayoutProperty(rect, SelectorOf<&FlexibleWidth>(), 0);
}
float LayoutUtility::GetMinHeight(managed::Ref<RectTransform> rect) { return GetLayoutProperty(rect, SelectorOf<&MinHeight>(), 0); }
float LayoutUtility::GetPreferredHeight(managed::Ref<RectTransform> rect)
{
    return std::max(GetLayoutProperty(rect, SelectorOf<&MinHeight>(), 0),
                    GetLayoutProperty(rect, SelectorOf<&PreferredHeight>(), 0));
}
float LayoutUtility::GetFlexibleHeight(managed::Ref<RectTransform> rect)
{
    return GetLayoutProperty(rect, SelectorOf<&FlexibleHeight>(), 0);
}

float LayoutUtility::GetLayoutProperty(managed::Ref<RectTransform> rect, managed::Ref<PropertySelector> property, float defaultValue)
{
    managed::Ref<ILayoutElement> source;
    return GetLayoutProperty(std::move(rect), std::move(property), defaultValue, source);
}

float LayoutUtility::GetLayoutProperty(managed::Ref<RectTransform> rect, managed::Ref<PropertySelector> property, float defaultValue,
                                       managed::Ref<ILayoutElement>& source)
{
    // Cleared before the first return, so a caller never keeps an element from an earlier query.
    source = nullptr;
    if (!rect.IsAlive())
        return 0;
    float value = defaultValue;
    // Starting at the lowest int lets the first opinion of any higher priority replace the
    // default, even when it is smaller than the default.
    int32_t bestPriority = INT32_MIN;
    const LayoutComponents components(rect, LayoutRole::Element);
    for (size_t i = 0; i < components.Count(); ++i)
    {
        const LayoutComponent& component = components.At(i);
        if (component.element == nullptr || !component.IsEnabled())
            continue;
        managed::Ref<ILayoutElement> element(component.element);
        const int32_t priority = element->get_layoutPriority();
        // Checked before the property is invoked, so an outranked element is not asked for its
        // size.
        if (priority < bestPriority)
            continue;
        const float candidate = property->Invoke(element);
        // Skipped without raising bestPriority, so an element with no opinion does not block those
        // of lower priority. With -1 at priority 2 and 40 at priority 1, the result is 40.
        if (candidate < 0)
            continue;
        // A higher priority wins even with a smaller value: 80 at priority 0 followed by 50 at
        // priority 1 gives 50, and the reverse order gives the same. On a full tie the earlier
        // element stays the source.
        if (priority > bestPriority || candidate > value)
        {
            value = candidate;
            bestPriority = priority;
            source = element;
        }
    }
    return value;
}

namespace
{
// One property's winner as the elements are walked: the same rule as GetLayoutProperty.
struct Candidate
{
    // Starts at 0 because the single queries pass 0 as their default; another start would make the
    // results differ when no element has an opinion.
    float value = 0;
    int32_t bestPriority = INT32_MIN;

    void Offer(int32_t priority, float candidate)
    {
        if (priority < bestPriority || candidate < 0)
            return;
        if (priority > bestPriority || candidate > value)
        {
            value = candidate;
            bestPriority = priority;
        }
    }
};
}  // namespace

LayoutUtility::Sizes LayoutUtility::GetSizes(const managed::Ref<RectTransform>& rect, int32_t axis)
{
    if (!rect.IsAlive())
        return {};
    // Each property has its own winner and its own best priority. An element that reports a
    // minimum of -1 and a preferred size of 200 competes for the preferred size only.
    Candidate min;
    Candidate preferred;
    Candidate flexible;
    const LayoutComponents components(rect, LayoutRole::Element);
    for (size_t i = 0; i < components.Count(); ++i)
    {
        const LayoutComponent& component = components.At(i);
        if (component.element == nullptr || !component.IsEnabled())
            continue;
        ILayoutElement* element = component.element;
        const int32_t priority = element->get_layoutPriority();
        if (axis == 0)
        {
            min.Offer(priority, element->get_minWidth());
            preferred.Offer(priority, element->get_preferredWidth());
            flexible.Offer(priority, element->get_flexibleWidth());
        }
        else
        {
            min.Offer(priority, element->get_minHeight());
            preferred.Offer(priority, element->get_preferredHeight());
            flexible.Offer(priority, element->get_flexibleHeight());
        }
    }
    // The minimum is applied after the walk, once both winners are known; raising each element's
    // preferred size on its own could miss a minimum that comes from another element.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}
}  // namespace ZelvoEngine::UI
