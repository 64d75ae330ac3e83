/*
 * Computes how much room a group needs from its children and then divides the room it is given
 * among them. GroupCalc does the first step and GroupPlace the second, each written once and
 * pointed at width or height by LayoutAxis. Each step has a stacked form, along the direction in
 * which children follow one another, and an across form for the other direction. Placement reads
 * the child totals and stretch count that the calculation stored in the group, so CalcWidth must
 * precede SetHorizontal and CalcHeight must precede SetVertical. Heights come after horizontal
 * placement because wrapped text needs its width first.
 */
#include "ScriptApi/IMGUI/GUILayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Managed/Boxing.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"

namespace
{
using ZelvoEngine::GUILayoutEntry;
using ZelvoEngine::RectOffset;

// The lower bound wins when the bounds cross.
float ClampLowFirst(float value, float low, float high)
{
    // std::clamp is undefined when low exceeds high, while this order gives a definite answer:
    // value 5 with bounds 10 and 3 returns 10.
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

float LerpLimited(float from, float to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}

// Halves go to the even neighbour under the default rounding mode.
float RoundHalfEven(float value) { return std::nearbyint(value); }

bool IsLayoutSpace(GUILayoutEntry& entry)
{
    // Spaces are recognised by the identity of their style object, not by its contents. The null
    // test matters because s_SpacerStyle stays null until it is first requested, and an entry
    // without a style would then match it.
    return entry.m_Style.Get() == ZelvoEngine::GUILayoutUtility::s_SpacerStyle.Get() && !entry.m_Style.IsNull();
}

// A child's size and margins along one axis, so that both axes share the same calculation and placement.
struct LayoutAxis
{
    bool horizontal;
    // These accessors return references, so the calculation writes its results straight into the
    // entry's width or height fields.
    float& Min(GUILayoutEntry& e) const { return horizontal ? e.minWidth : e.minHeight; }
    float& Max(GUILayoutEntry& e) const { return horizontal ? e.maxWidth : e.maxHeight; }
    int32_t& Stretch(GUILayoutEntry& e) const { return horizontal ? e.stretchWidth : e.stretchHeight; }
    int32_t Lead(RectOffset& o) const { return horizontal ? o.get_left() : o.get_top(); }
    int32_t Trail(RectOffset& o) const { return horizontal ? o.get_right() : o.get_bottom(); }
    void SetLead(RectOffset& o, int32_t v) const { horizontal ? o.set_left(v) : o.set_top(v); }
    void SetTrail(RectOffset& o, int32_t v) const { horizontal ? o.set_right(v) : o.set_bottom(v); }
    int32_t Sum(RectOffset& o) const { return horizontal ? o.get_horizontal() : o.get_vertical(); }
    void Calc(GUILayoutEntry& e) const { horizontal ? e.CalcWidth() : e.CalcHeight(); }
    void Place(GUILayoutEntry& e, float at, float size) const
    {
        horizontal ? e.SetHorizontal(at, size) : e.SetVertical(at, size);
    }
};
}  // namespace

namespace ZelvoEngine
{
void GUILayoutGroup::Construct()
{
    entries = managed::New<managed::List<managed::Ref<GUILayoutEntry>>>();
    // Must exist before Init, whose virtual ApplyStyle call copies the style's margins into it.
    // The zero sizes passed to Init leave the group free to take its size from its children.
    m_Margin = managed::New<RectOffset>();
    Init(0, 0, 0, 0, GUIStyle::get_none());
}

bool GUILayoutGroup::HasStyle() { return m_Style.Get() != GUIStyle::get_none().Get(); }

void GUILayoutGroup::ApplyStyle(managed::Ref<GUIStyle> style)
{
    GUILayoutEntry::ApplyStyle(style);
    managed::Ref<RectOffset> margin = style->get_margin();
    // The four numbers are copied instead of sharing the style's object, because the size
    // calculation may overwrite m_Margin and would otherwise change the style for all its users.
    m_Margin->set_left(margin->get_left());
    m_Margin->set_right(margin->get_right());
    m_Margin->set_top(margin->get_top());
    m_Margin->set_bottom(margin->get_bottom());
}

void GUILayoutGroup::ApplyOptions(GUILayoutOptions options)
{
    if (options.IsNull())
        return;
    // The base class handles sizes and stretch and ignores spacing; the loop below adds spacing
    // and records on which axis a size was requested.
    GUILayoutEntry::ApplyOptions(options);
    for (int32_t i = 0; i < options->GetLength(); ++i)
    {
        GUILayoutOption& option = *(*options)[i];
        switch (option.kind)
        {
        case GUILayoutOption::kFixedWidth:
        case GUILayoutOption::kMinWidth:
        case GUILayoutOption::kMaxWidth:
            widthOptionGiven = true;
            break;
        case GUILayoutOption::kFixedHeight:
        case GUILayoutOption::kMinHeight:
        case GUILayoutOption::kMaxHeight:
            heightOptionGiven = true;
            break;
        case GUILayoutOption::kSpacing:
            spacing = static_cast<float>(managed::Unbox<int32_t>(option.value.Get()));
            break;
        default:
            break;
        }
    }
}

managed::Ref<GUILayoutEntry> GUILayoutGroup::NextEntry()
{
    // The cursor only has entries to return if this event makes the same calls as the layout
    // event: with three entries recorded, the fourth request arrives with cursor 3 and throws.
    if (cursor >= entries->get_Count())
        managed::Throw<managed::ArgumentException>(
            ("Getting control " + std::to_string(cursor) + "'s position in a group with only " +
             std::to_string(entries->get_Count()) + " controls when doing " +
             std::to_string(GetGUIState().GetCurrentEvent().GetType()) +
             ": the GUI calls of this event differ from those of the layout event.")
                .c_str());
    return entries->get_Item(cursor++);
}

void GUILayoutGroup::Add(managed::Ref<GUILayoutEntry> entry) { entries->Add(entry); }

namespace
{
// The width or height calculation; `stacked` is true along the stacking direction.
struct GroupCalc
{
    GUILayoutGroup& g;
    LayoutAxis axis;

    void Run(bool stacked, float& childMin, float& childMax, int32_t& stretchable, bool optionGiven)
    {
        managed::Ref<RectOffset> padding = g.m_Style->get_padding();
        // An empty group is as large as its padding. The child totals keep their earlier values,
        // which does no harm since there is nothing to place.
        if (g.entries->get_Count() == 0)
        {
            axis.Min(g) = axis.Max(g) = static_cast<float>(axis.Sum(*padding));
            return;
        }
        childMin = childMax = 0;
        stretchable = 0;
        int32_t lead = 0, trail = 0;
        if (stacked)
            Stacked(childMin, childMax, stretchable, lead, trail);
        else
            Across(childMin, childMax, stretchable, lead, trail);

        float padLead = 0, padTrail = 0;
        if (g.m_Style.Get() != GUIStyle::get_none().Get() || optionGiven)
        {
            // Padding and the outermost child margin overlap instead of adding up: padding 4 with
            // a child margin of 10 gives an edge of 10.
            padLead = static_cast<float>(std::max(axis.Lead(*padding), lead));
            padTrail = static_cast<float>(std::max(axis.Trail(*padding), trail));
        }
        else
        {
            // With no edge of its own, the group hands its children's outer margins to its parent
            // as its own margin, replacing the values that ApplyStyle copied.
            axis.SetLead(*g.m_Margin, lead);
            axis.SetTrail(*g.m_Margin, trail);
        }
        // A minimum set by options holds unless the content needs more: 200 over content of 150
        // stays 200, while 100 becomes 150.
        axis.Min(g) = std::max(axis.Min(g), childMin + padLead + padTrail);
        // Zero means no maximum was given, so the content supplies it and the children's weights
        // are added to the group's own. A second run on the same group would normally find the
        // maximum set and clear the stretch, so calculate each tree once.
        if (axis.Max(g) == 0)
        {
            bool styleStretches = axis.horizontal ? g.m_Style->get_stretchWidth() : g.m_Style->get_stretchHeight();
            axis.Stretch(g) += stretchable + (styleStretches ? 1 : 0);
            axis.Max(g) = childMax + padLead + padTrail;
        }
        else
        {
            axis.Stretch(g) = 0;
        }
        axis.Max(g) = std::max(axis.Max(g), axis.Min(g));
        float fixed = axis.horizontal ? g.m_Style->get_fixedWidth() : g.m_Style->get_fixedHeight();
        // The style's fixed size is applied last and overrides both the content and the options.
        if (fixed != 0)
        {
            axis.Min(g) = axis.Max(g) = fixed;
            axis.Stretch(g) = 0;
        }
    }

    // Side by side along the axis: neighbouring margins collapse to the larger one.
    void Stacked(float& childMin, float& childMax, int32_t& stretchable, int32_t& lead, int32_t& trail)
    {
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < g.entries->get_Count(); ++i)
        {
            GUILayoutEntry& child = *g.entries->get_Item(i);
            // Comes first because a nested group sets its minimum, maximum and stretch in this
            // call.
            axis.Calc(child);
            if (IsLayoutSpace(child))
            {
                // A space adds its bare size without spacing or margins. It leaves lastMargin
                // alone, so the margins of the entries on either side of it still collapse into
                // one.
                childMin += axis.Min(child);
                childMax += axis.Max(child);
            }
            else
            {
                managed::Ref<RectOffset> margin = child.get_margin();
                float gap = first ? 0.0f : static_cast<float>(std::max(lastMargin, axis.Lead(*margin)));
                first = false;
                // Sizes 50 and 30 with spacing 5 and margins 4/6 and 8/2 add 55 and then 30 + 5 +
                // 8 = 43, making 98. Removing the one surplus spacing after the loop leaves 93.
                childMin += axis.Min(child) + g.spacing + gap;
                childMax += axis.Max(child) + g.spacing + gap;
                lastMargin = axis.Trail(*margin);
            }
            stretchable += axis.Stretch(child);
        }
        childMin -= g.spacing;
        childMax -= g.spacing;
        // Run has already returned for an empty group, so index 0 exists. The two outer margins
        // are not part of the sums; Run merges them with the padding or passes them outward.
        lead = axis.Lead(*g.entries->get_Item(0)->get_margin());
        trail = lastMargin;
    }

    // Across the axis: the largest child decides.
    void Across(float& childMin, float& childMax, int32_t& stretchable, int32_t& lead, int32_t& trail)
    {
        bool first = true;
        for (int32_t i = 0; i < g.entries->get_Count(); ++i)
        {
            GUILayoutEntry& child = *g.entries->get_Item(i);
            axis.Calc(child);
            if (!IsLayoutSpace(child))
            {
                managed::Ref<RectOffset> margin = child.get_margin();
                // The smallest margin on each side is the part common to all children that are not
                // spaces, so that much can be treated as the group's edge.
                lead = first ? axis.Lead(*margin) : std::min(lead, axis.Lead(*margin));
                trail = first ? axis.Trail(*margin) : std::min(trail, axis.Trail(*margin));
                first = false;
                // Widths count the margins across a vertical group; heights across a horizontal one do not.
                float margins = axis.horizontal ? static_cast<float>(axis.Sum(*margin)) : 0.0f;
                childMin = std::max(childMin, axis.Min(child) + margins);
                childMax = std::max(childMax, axis.Max(child) + margins);
            }
            // A space adds its stretch weight even though its size is ignored in this direction.
            stretchable += axis.Stretch(child);
        }
        if (axis.horizontal)
        {
            // Children of 50 with margins 4/6 and of 40 with margins 10/10 both need 60. Taking
            // off the smallest margins, 4 and 6, leaves 50, and Run accounts for those edges
            // separately.
            childMin -= static_cast<float>(lead + trail);
            childMax -= static_cast<float>(lead + trail);
        }
    }
};

struct GroupPlace
{
    GUILayoutGroup& g;
    LayoutAxis axis;

    void Run(bool stacked, float at, float size, float childMin, float childMax, int32_t stretchable)
    {
        // The group's own rectangle keeps its real position; this changes just the origin from
        // which its children are placed.
        float origin = g.resetCoords ? 0.0f : at;
        if (stacked)
            Stacked(origin, size, childMin, childMax, stretchable);
        else
            Across(origin, size);
    }

    void Across(float origin, float size)
    {
        managed::Ref<RectOffset> padding = g.m_Style->get_padding();
        bool hasStyle = g.m_Style.Get() != GUIStyle::get_none().Get();
        // The parent already left room for the margins this group took from its children. Widening
        // the area again lets each child apply its own margin: origin 10, width 90 and margins 4/6
        // give base 6 and room 100, so a child with those margins lands at 10 with width 90.
        float base = hasStyle ? origin : origin - static_cast<float>(axis.Lead(*g.m_Margin));
        float room = hasStyle ? size : size + static_cast<float>(axis.Sum(*g.m_Margin));
        for (int32_t i = 0; i < g.entries->get_Count(); ++i)
        {
            GUILayoutEntry& child = *g.entries->get_Item(i);
            managed::Ref<RectOffset> margin = child.get_margin();
            float leadGap = static_cast<float>(axis.Lead(*margin));
            float childRoom = room - static_cast<float>(axis.Sum(*margin));
            if (hasStyle)
            {
                leadGap = static_cast<float>(std::max(axis.Lead(*margin), axis.Lead(*padding)));
                float trailGap = static_cast<float>(std::max(axis.Trail(*margin), axis.Trail(*padding)));
                childRoom = room - trailGap - leadGap;
            }
            // A stretching child fills the room even beyond its maximum. Others stay within their
            // range, and a child whose minimum exceeds the room overflows.
            float childSize = axis.Stretch(child) != 0 ? childRoom : ClampLowFirst(childRoom, axis.Min(child), axis.Max(child));
            axis.Place(child, base + leadGap, childSize);
        }
    }

    void Stacked(float origin, float size, float childMin, float childMax, int32_t stretchable)
    {
        int32_t count = g.entries->get_Count();
        if (g.m_Style.Get() != GUIStyle::get_none().Get())
        {
            managed::Ref<RectOffset> padding = g.m_Style->get_padding();
            int32_t padLead = axis.Lead(*padding), padTrail = axis.Trail(*padding);
            // Horizontal placement also reaches this point for an empty group, where fetching the
            // first or last entry would be out of range.
            if (count > 0)
            {
                padLead = std::max(padLead, axis.Lead(*g.entries->get_Item(0)->get_margin()));
                padTrail = std::max(padTrail, axis.Trail(*g.entries->get_Item(count - 1)->get_margin()));
            }
            origin += static_cast<float>(padLead);
            size -= static_cast<float>(padTrail + padLead);
        }
        // Every entry counts here, spaces included.
        size -= g.spacing * static_cast<float>(count - 1);
        // The fraction of the way from all minimums to all maximums: with totals 100 and 200, a
        // size of 150 gives 0.5. Equal totals would divide by zero, hence the separate case.
        float t = childMin == childMax ? 0.0f : std::clamp((size - childMin) / (childMax - childMin), 0.0f, 1.0f);
        // Room beyond the maximums is shared by weight: size 260, maximum 200 and a count of 3
        // give 20 per unit, so a child of weight 2 grows by 40. Without stretchable children the
        // rest stays empty.
        float extra = (size > childMax && stretchable >= 1) ? (size - childMax) / static_cast<float>(stretchable) : 0.0f;
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry& child = *g.entries->get_Item(i);
            if (!IsLayoutSpace(child))
            {
                managed::Ref<RectOffset> margin = child.get_margin();
                // The first child's leading margin is left out because it was already counted in
                // the group's edge or in its outward margin.
                int32_t gap = std::max(lastMargin, first ? 0 : axis.Lead(*margin));
                first = false;
                lastMargin = axis.Trail(*margin);
                origin += static_cast<float>(gap);
            }
            float childSize = LerpLimited(axis.Min(child), axis.Max(child), t) + extra * static_cast<float>(axis.Stretch(child));
            // Three children of size 33.4 starting at 0 are placed at 0, 33 and 67, each 33 wide,
            // because the running position stays fractional.
            axis.Place(child, RoundHalfEven(origin), RoundHalfEven(childSize));
            // The unrounded size, so that rounding errors do not add up.
            origin += childSize + g.spacing;
        }
    }
};
}  // namespace

void GUILayoutGroup::CalcWidth()
{
    // Widths are stacked when the group is horizontal; CalcHeight makes the opposite choice.
    GroupCalc{*this, LayoutAxis{true}}.Run(!isVertical, childMinWidth, childMaxWidth, stretchableCountX, heightOptionGiven);
}

void GUILayoutGroup::CalcHeight()
{
    GroupCalc{*this, LayoutAxis{false}}.Run(isVertical, childMinHeight, childMaxHeight, stretchableCountY, widthOptionGiven);
}

void GUILayoutGroup::SetHorizontal(float x, float width)
{
    // Stores the group's own rectangle before the children are placed inside it.
    GUILayoutEntry::SetHorizontal(x, width);
    GroupPlace{*this, LayoutAxis{true}}.Run(!isVertical, x, width, childMinWidth, childMaxWidth, stretchableCountX);
}

void GUILayoutGroup::SetVertical(float y, float height)
{
    GUILayoutEntry::SetVertical(y, height);
    if (entries->get_Count() == 0)
        return;
    GroupPlace{*this, LayoutAxis{false}}.Run(isVertical, y, height, childMinHeight, childMaxHeight, stretchableCountY);
}

managed::Ref<managed::String> GUILayoutGroup::ToString()
{
    std::string text = DebugText() + " | " + std::to_string(childMinHeight) + " {\n";
    // Children read the same static indent in DebugText, so nested groups move 4 further right at
    // each level. It is lowered again before the closing brace, which therefore lines up with the
    // group's first line.
    s_Indent += 4;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        text += entries->get_Item(i)->ToString()->ToUtf8() + "\n";
    s_Indent -= 4;
    for (int32_t i = 0; i < s_Indent; ++i)
        text += " ";
    text += "}";
    return managed::String::FromUtf8(text.c_str());
}
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::GUILayoutGroup, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUILayoutGroup")
{
    MANAGED_FIELD(entries);
    MANAGED_FIELD(isVertical);
    MANAGED_FIELD(resetCoords);
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(isWindow);
    MANAGED_FIELD(windowID);
    MANAGED_FIELD(cursor);
    MANAGED_FIELD(stretchableCountX);
    MANAGED_FIELD(stretchableCountY);
    MANAGED_FIELD(heightOptionGiven);
    MANAGED_FIELD(widthOptionGiven);
    MANAGED_FIELD(childMinWidth);
    MANAGED_FIELD(childMaxWidth);
    MANAGED_FIELD(childMinHeight);
    MANAGED_FIELD(childMaxHeight);
    // Private in the registration but public in C++, because GroupCalc and GroupPlace access it
    // from outside the class.
    MANAGED_FIELD(m_Margin).Private();
    MANAGED_METHOD(get_margin);
    MANAGED_METHOD(ApplyStyle);
    MANAGED_METHOD(ApplyOptions);
    MANAGED_METHOD(ResetCursor);
    MANAGED_METHOD(NextEntry);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(CalcWidth);
    MANAGED_METHOD(SetHorizontal);
    MANAGED_METHOD(CalcHeight);
    MANAGED_METHOD(SetVertical);
    MANAGED_METHOD(ToString);
}
