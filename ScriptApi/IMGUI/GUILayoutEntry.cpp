/*
 * Keeps the size range, stretch weights and placed rectangle of one layout item, and turns a style
 * and a list of options into those numbers. Both Create overloads run Init, which stores the sizes
 * and then applies the style; options come last because they override the stretch flags that the
 * style sets. A parent later writes the final position through SetHorizontal and SetVertical, one
 * axis at a time. Groups build on this through the virtual methods and share the static indent for
 * nested debug text.
 */
#include "ScriptApi/IMGUI/GUILayoutEntry.h"

#include <string>

#include "Platform/Managed/Boxing.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
// Leading spaces for DebugText, shared by the whole tree: a group raises it by 4 while it prints
// its children and lowers it again afterwards.
int32_t GUILayoutEntry::s_Indent = 0;

void GUILayoutEntry::Init(float minWidthValue, float maxWidthValue, float minHeightValue, float maxHeightValue,
                          managed::Ref<GUIStyle> style)
{
    minWidth = minWidthValue;
    maxWidth = maxWidthValue;
    minHeight = minHeightValue;
    maxHeight = maxHeightValue;
    // A virtual call, so a group runs its own override here and must have created m_Margin before
    // it calls Init.
    ApplyStyle(style);
}

managed::Ref<GUILayoutEntry> GUILayoutEntry::Create(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                                    managed::Ref<GUIStyle> style)
{
    managed::Ref<GUILayoutEntry> entry = managed::New<GUILayoutEntry>();
    entry->Init(minWidth, maxWidth, minHeight, maxHeight, style.IsNull() ? GUIStyle::get_none() : style);
    return entry;
}

managed::Ref<GUILayoutEntry> GUILayoutEntry::Create(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                                    managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    managed::Ref<GUILayoutEntry> entry = managed::New<GUILayoutEntry>();
    entry->Init(minWidth, maxWidth, minHeight, maxHeight, style);
    entry->ApplyOptions(options);
    return entry;
}

void GUILayoutEntry::set_style(managed::Ref<GUIStyle> value)
{
    m_Style = value;
    // Recomputes both stretch flags, so a stretch option applied earlier is lost; set the style
    // first and the options after it.
    ApplyStyle(value);
}

managed::Ref<RectOffset> GUILayoutEntry::get_margin() { return m_Style->get_margin(); }

void GUILayoutEntry::SetHorizontal(float x, float width)
{
    rect.x = x;
    rect.width = width;
}

void GUILayoutEntry::SetVertical(float y, float height)
{
    rect.y = y;
    rect.height = height;
}

void GUILayoutEntry::ApplyStyle(managed::Ref<GUIStyle> style)
{
    // A fixed size switches stretching off whatever the style's stretch flag says: fixedWidth 120
    // with stretchWidth true gives 0.
    stretchWidth = (style->get_fixedWidth() == 0 && style->get_stretchWidth()) ? 1 : 0;
    stretchHeight = (style->get_fixedHeight() == 0 && style->get_stretchHeight()) ? 1 : 0;
    m_Style = style;
}

void GUILayoutEntry::ApplyOptions(GUILayoutOptions options)
{
    if (options.IsNull())
        return;
    for (int32_t i = 0; i < options->GetLength(); ++i)
    {
        GUILayoutOption& option = *(*options)[i];
        switch (option.kind)
        {
        case GUILayoutOption::kFixedWidth:
            minWidth = maxWidth = managed::Unbox<float>(option.value.Get());
            stretchWidth = 0;
            break;
        case GUILayoutOption::kFixedHeight:
            minHeight = maxHeight = managed::Unbox<float>(option.value.Get());
            stretchHeight = 0;
            break;
        case GUILayoutOption::kMinWidth:
            minWidth = managed::Unbox<float>(option.value.Get());
            // The newest bound wins and drags the other along: from a range of 50 to 100, a
            // minimum of 200 gives 200 to 200. A group's unset maximum of 0 is raised in the same
            // way and then counts as set.
            if (maxWidth < minWidth)
                maxWidth = minWidth;
            break;
        case GUILayoutOption::kMaxWidth:
            maxWidth = managed::Unbox<float>(option.value.Get());
            // Order matters: a minimum of 200 followed by a maximum of 100 ends at 100 to 100,
            // while the maximum first ends at 200 to 200.
            if (minWidth > maxWidth)
                minWidth = maxWidth;
            stretchWidth = 0;
            break;
        case GUILayoutOption::kMinHeight:
            minHeight = managed::Unbox<float>(option.value.Get());
            if (maxHeight < minHeight)
                maxHeight = minHeight;
            break;
        case GUILayoutOption::kMaxHeight:
            maxHeight = managed::Unbox<float>(option.value.Get());
            if (minHeight > maxHeight)
                minHeight = maxHeight;
            stretchHeight = 0;
            break;
        case GUILayoutOption::kStretchWidth:
            stretchWidth = managed::Unbox<int32_t>(option.value.Get());
            break;
        case GUILayoutOption::kStretchHeight:
            stretchHeight = managed::Unbox<int32_t>(option.value.Get());
            break;
        default:
            break;
        }
    }
    // A maximum of 0 is left alone because a group reads it as no limit given and derives it from
    // its children.
    if (maxWidth != 0 && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0 && maxHeight < minHeight)
        maxHeight = minHeight;
}

std::string GUILayoutEntry::DebugText()
{
    std::string text;
    for (int32_t i = 0; i < s_Indent; ++i)
        text += " ";
    std::string styleName = m_Style.IsNull() ? std::string("<null style>") : m_Style->get_name()->ToUtf8();
    // Both axes show start and end edges, not sizes: x 10 with width 50 prints as 10 to 60.
    text += styleName + " " + GetClass()->GetName() + " (" + std::to_string(rect.x) + "-" +
            std::to_string(rect.x + rect.width) + ", " + std::to_string(rect.y) + "-" +
            std::to_string(rect.y + rect.height) + ")";
    text += " - W: " + std::to_string(minWidth) + "-" + std::to_string(maxWidth) + (stretchWidth != 0 ? "+" : "");
    text += ", H: " + std::to_string(minHeight) + "-" + std::to_string(maxHeight) + (stretchHeight != 0 ? "+" : "");
    return text;
}

managed::Ref<managed::String> GUILayoutEntry::ToString() { return managed::String::FromUtf8(DebugText().c_str()); }
}  // namespace ZelvoEngine

namespace
{
using CreatePlain = managed::Ref<ZelvoEngine::GUILayoutEntry> (*)(float, float, float, float,
                                                                  managed::Ref<ZelvoEngine::GUIStyle>);
using CreateWithOptions = managed::Ref<ZelvoEngine::GUILayoutEntry> (*)(
    float, float, float, float, managed::Ref<ZelvoEngine::GUIStyle>, ZelvoEngine::GUILayoutOptions);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GUILayoutEntry, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUILayoutEntry")
{
    MANAGED_FIELD(minWidth);
    MANAGED_FIELD(maxWidth);
    MANAGED_FIELD(minHeight);
    MANAGED_FIELD(maxHeight);
    MANAGED_FIELD(rect);
    MANAGED_FIELD(stretchWidth);
    MANAGED_FIELD(stretchHeight);
    MANAGED_FIELD(m_Style).Private();
    MANAGED_STATIC_FIELD(s_Indent).Private();
    // Create is overloaded, so each alias names one exact parameter list to select the function
    // whose address is taken.
    MANAGED_METHOD_OVERLOAD(Create, CreatePlain);
    MANAGED_METHOD_OVERLOAD(Create, CreateWithOptions);
    MANAGED_METHOD(get_style);
    MANAGED_METHOD(set_style);
    MANAGED_METHOD(get_margin);
    MANAGED_METHOD(CalcWidth);
    MANAGED_METHOD(CalcHeight);
    MANAGED_METHOD(SetHorizontal);
    MANAGED_METHOD(SetVertical);
    MANAGED_METHOD(ApplyStyle);
    MANAGED_METHOD(ApplyOptions);
    MANAGED_METHOD(ToString);
}
