#pragma once
// ZelvoEngine.UI.LayoutUtility: the sizes a rect transform's layout elements report together. The
// enabled element of the highest priority with an opinion (a size of 0 or more) wins; among equal
// priorities the largest value. Preferred sizes are never below the minimum; a missing rect
// transform gives 0 whatever the default.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/RectTransform.h"

namespace ZelvoEngine::UI
{
class ILayoutElement;

class LayoutUtility final : public managed::Object
{
    MANAGED_CLASS(LayoutUtility, managed::Object)
public:
    using PropertySelector = managed::Delegate<float(managed::Ref<ILayoutElement>)>;

    static float GetMinSize(managed::Ref<RectTransform> rect, int32_t axis);
    static float GetPreferredSize(managed::Ref<RectTransform> rect, int32_t axis);
    static float GetFlexibleSize(managed::Ref<RectTransform> rect, int32_t axis);
    static float GetMinWidth(managed::Ref<RectTransform> rect);
    static float GetPreferredWidth(managed::Ref<RectTransform> rect);
    static float GetFlexibleWidth(managed::Ref<RectTransform> rect);
    static float GetMinHeight(managed::Ref<RectTransform> rect);
    static float GetPreferredHeight(managed::Ref<RectTransform> rect);
    static float GetFlexibleHeight(managed::Ref<RectTransform> rect);
    static float GetLayoutProperty(managed::Ref<RectTransform> rect, managed::Ref<PropertySelector> property, float defaultValue);
    // Also names the element that supplied the value (null when none did).
    static float GetLayoutProperty(managed::Ref<RectTransform> rect, managed::Ref<PropertySelector> property, float defaultValue,
                                   managed::Ref<ILayoutElement>& source);

    // The minimum, preferred and flexible size along the axis from one search of the elements;
    // each equals what its own query gives. Layout groups ask this once per child.
    struct Sizes
    {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };
    static Sizes GetSizes(const managed::Ref<RectTransform>& rect, int32_t axis);
};
}  // namespace ZelvoEngine::UI
