/*
 * Places controls by reserving a rectangle through GUILayoutUtility and passing it to the matching
 * control in GUI. Begin and End calls open and close nested groups, and spaces are reserved as
 * empty rectangles along the direction of the current group. Widths, heights and stretching travel
 * as option objects holding boxed values. Text is wrapped in GUIContent's shared temporary object,
 * so each call must finish with it before the next one wraps something else.
 */
#include "ScriptApi/IMGUI/GUILayout.h"

#include <string>

#include "Platform/Managed/Boxing.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/Input.h"

namespace
{
using ZelvoEngine::GUILayoutGroup;
using ZelvoEngine::GUILayoutOption;
using ZelvoEngine::GUILayoutOptions;
using ZelvoEngine::GUILayoutUtility;

// The weight of a flexible space: against ordinary stretching controls it takes nearly all the surplus.
constexpr int32_t kFlexibleWeight = 10000;

// The layout takes options as an array, so a single one is wrapped for the spaces below.
GUILayoutOptions OneOption(managed::Ref<GUILayoutOption> option)
{
    GUILayoutOptions options = managed::Array<managed::Ref<GUILayoutOption>>::New(1);
    (*options)[0] = option;
    return options;
}

// Tells BeginLayoutGroup which class of group to create, passed as a managed type object.
managed::Ref<managed::Object> GroupType() { return managed::Ref<managed::Object>(GUILayoutGroup::StaticClass()->GetSystemType()); }

// Follows the current layout and its innermost open group, so the answer changes with each Begin
// and End call.
bool CurrentGroupIsVertical() { return GUILayoutUtility::get_current()->topLevel->isVertical; }

// Null on either side counts as nothing, so the result is never null: "ab" and "c" give "abc", and
// two nulls give a string of length 0.
managed::Ref<managed::String> Joined(const managed::Ref<managed::String>& text, const managed::Ref<managed::String>& tail)
{
    std::u16string joined(text.IsNull() ? std::u16string_view() : text->View());
    if (!tail.IsNull())
        joined += tail->View();
    return managed::String::New(joined);
}
}  // namespace

namespace ZelvoEngine
{
void GUILayout::Label(managed::Ref<Texture> image, GUILayoutOptions options)
{
    DoLabel(GUIContent::Temp(image), GUI::get_skin()->get_label(), options);
}

void GUILayout::Label(managed::Ref<managed::String> text, GUILayoutOptions options)
{
    DoLabel(GUIContent::Temp(text), GUI::get_skin()->get_label(), options);
}

void GUILayout::DoLabel(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    // The rectangle is worked out first, from the same content, style and options, so the label is
    // drawn with what it was measured for.
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(managed::Ref<managed::String> text, GUILayoutOptions options)
{
    return DoButton(GUIContent::Temp(text), GUI::get_skin()->get_button(), options);
}

bool GUILayout::DoButton(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

managed::Ref<managed::String> GUILayout::TextField(managed::Ref<managed::String> text, managed::Ref<GUIStyle> style,
                                                   GUILayoutOptions options)
{
    // The -1 switches off the length limit, since only limits of 0 or more cut the text.
    return DoTextField(text, -1, false, style, options);
}

managed::Ref<managed::String> GUILayout::DoTextField(managed::Ref<managed::String> text, int32_t maxLength,
                                                     bool multiline, managed::Ref<GUIStyle> style,
                                                     GUILayoutOptions options)
{
    // Taken before the sizing because the id decides whether this field has the focus and so
    // whether composed text counts.
    int32_t id = GUIUtility::GetControlID(1);
    managed::Ref<GUIContent> content = GUIContent::Temp(text);
    // Sized for the text the input method is still composing, edited without it.
    if (GUIUtility::get_keyboardControl() == id)
        content = GUIContent::Temp(Joined(text, Input::get_compositionString()));
    // With "ab" entered and "c" being composed, the rectangle fits "abc". The shared content then
    // gets "ab" back, so the composed part does not enter the field's value.
    Rect rect = GUILayoutUtility::GetRect(content, style, options);
    if (GUIUtility::get_keyboardControl() == id)
        content = GUIContent::Temp(text);
    GUI::DoTextField(rect, id, content, multiline, maxLength, style, nullptr, 0);
    // GUI::DoTextField leaves its result in the content, which is the shared temporary one, so the
    // text is read out before another control can overwrite it.
    return content->get_text();
}

void GUILayout::Space(float pixels)
{
    GUIUtility::CheckOnGUI();
    // The size is given only along the group's direction: Space(8) reserves height 8 and width 0
    // in a vertical group, and width 8 and height 0 in a horizontal one.
    if (CurrentGroupIsVertical())
        GUILayoutUtility::GetRect(0, pixels, GUILayoutUtility::get_spacerStyle(), OneOption(Height(pixels)));
    else
        GUILayoutUtility::GetRect(pixels, 0, GUILayoutUtility::get_spacerStyle(), OneOption(Width(pixels)));
}

void GUILayout::FlexibleSpace()
{
    GUIUtility::CheckOnGUI();
    managed::Ref<GUILayoutOption> option = CurrentGroupIsVertical() ? ExpandHeight(true) : ExpandWidth(true);
    // ExpandHeight and ExpandWidth store a weight of 1, which is replaced by the large one. It has
    // to stay a boxed int32, the type those options carry. Both directions build a new option per
    // call, so changing it affects no other control.
    option->value = managed::Box(kFlexibleWeight);
    GUILayoutUtility::GetRect(0, 0, GUILayoutUtility::get_spacerStyle(), OneOption(option));
}

void GUILayout::BeginHorizontal(GUILayoutOptions options)
{
    // Passing the two shared empty objects themselves is what keeps a plain group from drawing a
    // box.
    BeginHorizontal(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginHorizontal(managed::Ref<GUIStyle> style, GUILayoutOptions options)
{
    BeginHorizontal(GUIContent::get_none(), style, options);
}

void GUILayout::BeginHorizontal(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style,
                                GUILayoutOptions options)
{
    managed::Ref<GUILayoutGroup> group = GUILayoutUtility::BeginLayoutGroup(style, options, GroupType());
    // The direction has to be set before any control is added, because spaces choose their axis by
    // it.
    group->isVertical = false;
    // Compares identity, not contents, so a separately made blank content still gets a box. Box
    // also takes a control id, so the outcome should be the same in every event of a pass.
    if (style.Get() != GUIStyle::get_none().Get() || content.Get() != GUIContent::get_none().Get())
        GUI::Box(group->rect, content, style);
}

// Closes whichever group is innermost, as EndVertical does with the same call. Begin and End calls
// must therefore balance, or later controls land in the wrong group.
void GUILayout::EndHorizontal() { GUILayoutUtility::EndLayoutGroup(); }

void GUILayout::BeginVertical(GUILayoutOptions options)
{
    BeginVertical(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginVertical(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style,
                              GUILayoutOptions options)
{
    managed::Ref<GUILayoutGroup> group = GUILayoutUtility::BeginLayoutGroup(style, options, GroupType());
    group->isVertical = true;
    // Only the style decides here: content passed together with the shared empty style is not
    // drawn.
    if (style.Get() != GUIStyle::get_none().Get())
        GUI::Box(group->rect, content, style);
}

void GUILayout::EndVertical() { GUILayoutUtility::EndLayoutGroup(); }

managed::Ref<GUILayoutOption> GUILayout::Width(float width)
{
    // The size is boxed as a float, while the stretch options below box an int32; code reading an
    // option's value has to unbox the type that belongs to its kind.
    return GUILayoutOption::Create(GUILayoutOption::kFixedWidth, managed::Box(width));
}

managed::Ref<GUILayoutOption> GUILayout::MinWidth(float minWidth)
{
    return GUILayoutOption::Create(GUILayoutOption::kMinWidth, managed::Box(minWidth));
}

managed::Ref<GUILayoutOption> GUILayout::Height(float height)
{
    return GUILayoutOption::Create(GUILayoutOption::kFixedHeight, managed::Box(height));
}

managed::Ref<GUILayoutOption> GUILayout::ExpandWidth(bool expand)
{
    // The flag becomes a stretch weight, 1 for true and 0 for false, which is why FlexibleSpace
    // can put a larger number in its place.
    return GUILayoutOption::Create(GUILayoutOption::kStretchWidth, managed::Box<int32_t>(expand ? 1 : 0));
}

managed::Ref<GUILayoutOption> GUILayout::ExpandHeight(bool expand)
{
    return GUILayoutOption::Create(GUILayoutOption::kStretchHeight, managed::Box<int32_t>(expand ? 1 : 0));
}
}  // namespace ZelvoEngine

namespace
{
using ZelvoEngine::GUIContent;
using ZelvoEngine::GUIStyle;
using ZelvoEngine::Texture;
using LayoutLabelImage = void (*)(managed::Ref<Texture>, GUILayoutOptions);
using LayoutLabelText = void (*)(managed::Ref<managed::String>, GUILayoutOptions);
using LayoutHorizontalPlain = void (*)(GUILayoutOptions);
using LayoutHorizontalStyled = void (*)(managed::Ref<GUIStyle>, GUILayoutOptions);
using LayoutHorizontalFull = void (*)(managed::Ref<GUIContent>, managed::Ref<GUIStyle>, GUILayoutOptions);
using LayoutVerticalPlain = void (*)(GUILayoutOptions);
using LayoutVerticalFull = void (*)(managed::Ref<GUIContent>, managed::Ref<GUIStyle>, GUILayoutOptions);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GUILayout, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUILayout")
{
    // The pointer types above select among the overloads of Label, BeginHorizontal and
    // BeginVertical; the other methods have a single form and need none.
    MANAGED_METHOD_OVERLOAD(Label, LayoutLabelImage);
    MANAGED_METHOD_OVERLOAD(Label, LayoutLabelText);
    MANAGED_METHOD(DoLabel);
    MANAGED_METHOD(Button);
    MANAGED_METHOD(DoButton);
    MANAGED_METHOD(TextField);
    MANAGED_METHOD(DoTextField);
    MANAGED_METHOD(Space);
    MANAGED_METHOD(FlexibleSpace);
    MANAGED_METHOD_OVERLOAD(BeginHorizontal, LayoutHorizontalPlain);
    MANAGED_METHOD_OVERLOAD(BeginHorizontal, LayoutHorizontalStyled);
    MANAGED_METHOD_OVERLOAD(BeginHorizontal, LayoutHorizontalFull);
    MANAGED_METHOD(EndHorizontal);
    MANAGED_METHOD_OVERLOAD(BeginVertical, LayoutVerticalPlain);
    MANAGED_METHOD_OVERLOAD(BeginVertical, LayoutVerticalFull);
    MANAGED_METHOD(EndVertical);
    MANAGED_METHOD(Width);
    MANAGED_METHOD(MinWidth);
    MANAGED_METHOD(Height);
    MANAGED_METHOD(ExpandWidth);
    MANAGED_METHOD(ExpandHeight);
}
