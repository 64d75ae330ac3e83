/*
 * Gives scripts the immediate-mode controls and the colour, skin and change flags they share.
 * Labels, buttons and windows are handed to the engine through bound calls, while boxes, textures
 * and text fields look at the current event here and do their drawing only in repaint. A text
 * field keeps its state in an editor found by control id, and a mouse press opens the keyboard
 * whose text later repaints copy back into the content. For windows, CallWindowDelegate selects
 * the window's layout, swaps in its skin, runs the script function and then lays out what it
 * recorded. The current skin and the last pressed text field are static, so all calls share them.
 */
#include "ScriptApi/IMGUI/GUI.h"

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIUtility.h"

namespace
{
using Self = managed::Object*;
// Each binding pairs a C++ call type with the text that names the engine function. The compiler
// cannot compare the two, so a change to one needs the matching change in the other. Rectangles
// and colours travel by address.
const InternalCall<void(ColorRGBA*)> s_GetColor("ZelvoEngine.GUI::INTERNAL_get_color(ZelvoEngine.Color&)");
const InternalCall<void(ColorRGBA*)> s_SetColor("ZelvoEngine.GUI::INTERNAL_set_color(ZelvoEngine.Color&)");
const InternalCall<void(ColorRGBA*)> s_SetBackgroundColor(
    "ZelvoEngine.GUI::INTERNAL_set_backgroundColor(ZelvoEngine.Color&)");
const InternalCall<void(bool)> s_SetChanged("ZelvoEngine.GUI::set_changed(System.Boolean)");
const InternalCall<void(bool)> s_SetEnabled("ZelvoEngine.GUI::set_enabled(System.Boolean)");
const InternalCall<void(Rectf*, Self, void*)> s_DoLabel(
    "ZelvoEngine.GUI::INTERNAL_CALL_DoLabel(ZelvoEngine.Rect&,ZelvoEngine.GUIContent,System.IntPtr)");
const InternalCall<bool(Rectf*, Self, void*)> s_DoButton(
    "ZelvoEngine.GUI::INTERNAL_CALL_DoButton(ZelvoEngine.Rect&,ZelvoEngine.GUIContent,System.IntPtr)");
const InternalCall<void(int32_t, Rectf*, Self, Self, Self, Self, bool, Rectf*)> s_DoWindow(
    "ZelvoEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,ZelvoEngine.Rect&,ZelvoEngine.GUI/WindowFunction,"
    "ZelvoEngine.GUIContent,ZelvoEngine.GUIStyle,ZelvoEngine.GUISkin,System.Boolean)");
const InternalCall<void(int32_t, Rectf*, Self, Self, Self, Self, Rectf*)> s_DoModalWindow(
    "ZelvoEngine.GUI::INTERNAL_CALL_DoModalWindow(System.Int32,ZelvoEngine.Rect&,ZelvoEngine.GUI/WindowFunction,"
    "ZelvoEngine.GUIContent,ZelvoEngine.GUIStyle,ZelvoEngine.GUISkin)");

// The result is typed as a plain object here; the getters further down narrow it to Material.
const InternalCall<managed::Ref<managed::Object>()> s_GetBlendMaterial("ZelvoEngine.GUI::get_blendMaterial()");
const InternalCall<managed::Ref<managed::Object>()> s_GetBlitMaterial("ZelvoEngine.GUI::get_blitMaterial()");

// Reinterprets the address without copying, so Rect and Rectf, like Color and ColorRGBA, must keep
// the same memory layout. Whatever the engine writes through the pointer lands directly in the
// caller's variable, which is how get_color and DoWindow receive their results.
Rectf* Native(ZelvoEngine::Rect& rect) { return reinterpret_cast<Rectf*>(&rect); }
ColorRGBA* Native(ZelvoEngine::Color& color) { return reinterpret_cast<ColorRGBA*>(&color); }

// Reads the event afresh on each call. CallWindowDelegate asks once before and once after the
// window's function, so its second answer reflects what that function did to the event.
int32_t CurrentType() { return GetGUIState().GetCurrentEvent().GetType(); }
bool IsRepaint() { return CurrentType() == GUIState::kRepaint; }

// The text cut to the maximum length when that is 0 or more.
managed::Ref<managed::String> Limited(managed::Ref<managed::String> text, int32_t maxLength)
{
    // A negative limit, null text and text that already fits all return the same object, so a new
    // string is made only when something is cut. With a limit of 3, "hello" becomes "hel"; the
    // length counts UTF-16 units, not visible characters.
    if (maxLength < 0 || text.IsNull() || text->View().size() <= static_cast<size_t>(maxLength))
        return text;
    return managed::String::New(text->View().substr(0, static_cast<size_t>(maxLength)));
}

// The editor is looked up by type and control id. Text fields depend on getting the same editor
// back in later events, since the open keyboard is stored in it between the press and the
// repaints.
managed::Ref<ZelvoEngine::TextFieldEditor> EditorOf(int32_t id)
{
    return managed::Cast<ZelvoEngine::TextFieldEditor>(ZelvoEngine::GUIUtility::GetStateObject(
        managed::Ref<managed::Object>(ZelvoEngine::TextFieldEditor::StaticClass()->GetSystemType()), id));
}
}  // namespace

namespace ZelvoEngine
{
// The short forms of Label and Button read this directly instead of going through get_skin, so a
// skin has to be installed before they run.
managed::Ref<GUISkin> GUI::s_Skin;
// Any fixed number serves as the boxes' control hint.
int32_t GUI::s_BoxHint = 0x426f78;
int32_t GUI::s_HotTextField = -1;

Color GUI::get_color()
{
    Color color{};
    s_GetColor(Native(color));
    return color;
}

// The parameter is the setter's own copy, so its address can go to the engine without exposing the
// caller's colour.
void GUI::set_color(Color value) { s_SetColor(Native(value)); }
void GUI::set_backgroundColor(Color value) { s_SetBackgroundColor(Native(value)); }
void GUI::set_changed(bool value) { s_SetChanged(value); }
void GUI::set_enabled(bool value) { s_SetEnabled(value); }

managed::Ref<GUISkin> GUI::get_skin()
{
    GUIUtility::CheckOnGUI();
    return s_Skin;
}

void GUI::set_skin(managed::Ref<GUISkin> value)
{
    GUIUtility::CheckOnGUI();
    if (!value)
        value = GUIUtility::GetDefaultSkin();
    s_Skin = value;
    // The default skin can itself be null. In that case s_Skin stays null and there is nothing to
    // make current.
    if (!value.IsNull())
        value->MakeCurrent();
}

void GUI::Label(Rect position, managed::Ref<managed::String> text)
{
    // The text is wrapped in the shared temporary content, which is enough because the engine call
    // finishes before anything else can reuse it.
    Label(position, GUIContent::Temp(text), s_Skin->get_label());
}

void GUI::Label(Rect position, managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style)
{
    // The engine receives the style's native pointer rather than the managed object, so the style
    // must not be null.
    s_DoLabel(Native(position), content.Get(), style->nativePtr);
}

bool GUI::Button(Rect position, managed::Ref<managed::String> text)
{
    return Button(position, GUIContent::Temp(text), s_Skin->get_button());
}

bool GUI::Button(Rect position, managed::Ref<GUIContent> content)
{
    return Button(position, content, s_Skin->get_button());
}

bool GUI::Button(Rect position, managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style)
{
    return s_DoButton(Native(position), content.Get(), style->nativePtr);
}

void GUI::Box(Rect position, managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style)
{
    GUIUtility::CheckOnGUI();
    // The id is taken in every event, not just in repaint, so a box uses up the same number of ids
    // in each pass and the ids of the controls after it do not shift.
    const int32_t id = GUIUtility::GetControlID(s_BoxHint, 2);
    if (IsRepaint())
        style->Draw(position, content, id, false);
}

managed::Ref<Material> GUI::get_blendMaterial() { return managed::As<Material>(s_GetBlendMaterial()); }
managed::Ref<Material> GUI::get_blitMaterial() { return managed::As<Material>(s_GetBlitMaterial()); }

void GUI::DrawTextureWithTexCoords(Rect position, managed::Ref<Texture> image, Rect texCoords)
{
    DrawTextureWithTexCoords(position, std::move(image), texCoords, true);
}

void GUI::DrawTextureWithTexCoords(Rect position, managed::Ref<Texture> image, Rect texCoords, bool alphaBlend)
{
    // Leaves before the colour and material are fetched, so other events cost no engine calls.
    if (!IsRepaint())
        return;
    // The braces initialise the whole structure, so fields not assigned below hold defaults
    // instead of leftover stack data.
    InternalDrawTextureArguments arguments{};
    arguments.screenRect = position;
    arguments.texture = std::move(image);
    arguments.sourceRect = texCoords;
    // The GUI colour is read at this moment, so a set_color made before the call tints the texture
    // and a later one does not.
    arguments.color = Color32(get_color());
    arguments.material = alphaBlend ? get_blendMaterial() : get_blitMaterial();
    Graphics::DrawTexture(&arguments);
}

Rect GUI::Window(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                 managed::Ref<managed::String> text)
{
    // Going through get_skin means CheckOnGUI runs before the engine is called. The same skin
    // supplies the window style and is handed on for the window's contents.
    return DoWindow(id, clientRect, function, GUIContent::Temp(text), get_skin()->get_window(), get_skin(), true);
}

Rect GUI::ModalWindow(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                      managed::Ref<managed::String> text)
{
    return DoModalWindow(id, clientRect, function, GUIContent::Temp(text), get_skin()->get_window(), get_skin());
}

// clientRect is a copy, so the caller's rectangle stays as it was. The rectangle the engine
// answers with is only in the return value, and a caller that wants to follow it must keep that
// value.
Rect GUI::DoWindow(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                   managed::Ref<GUIContent> title, managed::Ref<GUIStyle> style, managed::Ref<GUISkin> skin,
                   bool forceRectOnLayout)
{
    Rect result{};
    s_DoWindow(id, Native(clientRect), function.Get(), title.Get(), style.Get(), skin.Get(), forceRectOnLayout,
               Native(result));
    return result;
}

Rect GUI::DoModalWindow(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                        managed::Ref<GUIContent> title, managed::Ref<GUIStyle> style, managed::Ref<GUISkin> skin)
{
    Rect result{};
    s_DoModalWindow(id, Native(clientRect), function.Get(), title.Get(), style.Get(), skin.Get(), Native(result));
    return result;
}

managed::Ref<managed::String> GUI::PasswordFieldGetStrToShow(managed::Ref<managed::String> password, char16_t maskChar)
{
    const int32_t type = CurrentType();
    if (type != GUIState::kRepaint && type != GUIState::kMouseDown)
        return password;
    // The parenthesised constructor repeats the mask: a password of "abc" with '*' gives "***". A
    // null password counts as length 0 here, whereas the early return above hands null back
    // unchanged.
    return managed::String::New(std::u16string(password.IsNull() ? 0 : password->View().size(), maskChar));
}

// Works on the content in place: the caller finds the resulting text in it afterwards. The editor
// is refilled from the arguments in each event, so it carries over only what is not assigned here,
// such as the open keyboard.
void GUI::DoTextField(Rect position, int32_t id, managed::Ref<GUIContent> content, bool multiline, int32_t maxLength,
                      managed::Ref<GUIStyle> style, managed::Ref<managed::String> secureText, char16_t maskChar)
{
    content->set_text(Limited(content->get_text(), maxLength));
    GUIUtility::CheckOnGUI();
    managed::Ref<TextFieldEditor> editor = EditorOf(id);
    editor->content->set_text(content->get_text());
    // Comes after the incoming text has been stored, so the snapshot sees this event's text and
    // not that of the previous one.
    editor->Snapshot();
    editor->position = position;
    editor->style = style;
    editor->multiline = multiline;
    editor->controlId = id;
    // Text, rectangle, style, line mode and id are all in place by now; keep this call after those
    // assignments.
    editor->SyncFocusAndClamp();
    // Only the focused field needs its scroll position. Layout events are skipped because a field
    // placed by the automatic layout does not have its final rectangle yet.
    if (GUIUtility::get_keyboardControl() == id && CurrentType() != GUIState::kLayout)
        editor->RecomputeScrollIfPending();
    HandleTouchTextField(position, id, content, multiline, maxLength, style, secureText, maskChar, editor);
}

// Acts in two events only. A mouse press inside the field takes the focus and opens the keyboard;
// a repaint copies the keyboard's text into the content and draws it.
void GUI::HandleTouchTextField(Rect position, int32_t id, managed::Ref<GUIContent> content, bool multiline,
                               int32_t maxLength, managed::Ref<GUIStyle> style, managed::Ref<managed::String> secureText,
                               char16_t maskChar, managed::Ref<TextFieldEditor> editor)
{
    const int32_t type = CurrentType();
    if (type == GUIState::kMouseDown)
    {
        const Vector2f mouse = GetGUIState().GetCurrentEvent().mousePosition;
        // The left and top edges belong to the field, the right and bottom ones do not. With x 10
        // and width 100 it accepts 10 up to just below 110, so two fields that touch never both
        // take one press.
        if (mouse.x < position.x || mouse.x >= position.x + position.width || mouse.y < position.y ||
            mouse.y >= position.y + position.height)
            return;
        GUIUtility::set_hotControl(id);
        // The field pressed before stops taking text from its keyboard.
        if (s_HotTextField != -1 && s_HotTextField != id)
            EditorOf(s_HotTextField)->keyboard = nullptr;
        s_HotTextField = id;
        if (GUIUtility::get_keyboardControl() != id)
            GUIUtility::set_keyboardControl(id);
        // A password field hands the keyboard its real text, and the last argument tells the
        // keyboard that the input is secret. An ordinary field starts from the content's text.
        editor->keyboard = TouchScreenKeyboard::Open(secureText.IsNull() ? content->get_text() : secureText, 0, true,
                                                     multiline, !secureText.IsNull());
        // Marks the press as handled so that controls drawn later do not react to it as well.
        GetGUIState().GetCurrentEvent().Use();
        return;
    }
    if (type != GUIState::kRepaint)
        return;
    if (!editor->keyboard.IsNull())
    {
        // The keyboard's text has not been through the cut at the start of DoTextField, so the
        // limit is applied again here.
        content->set_text(Limited(editor->keyboard->get_text(), maxLength));
        // The final text was copied just above, so dropping the keyboard loses nothing. The
        // changed flag is raised here, when input ends, and not for each typed character.
        if (editor->keyboard->get_done())
        {
            editor->keyboard = nullptr;
            set_changed(true);
        }
    }
    // Keeps the real text while the mask takes its place for drawing. It has to be put back after
    // Draw, because the caller reads the content and would otherwise take the mask characters for
    // the password.
    managed::Ref<managed::String> shown = content->get_text();
    if (!secureText.IsNull())
        content->set_text(PasswordFieldGetStrToShow(shown, maskChar));
    style->Draw(position, content, id, false);
    content->set_text(shown);
}

void GUI::CallWindowDelegate(managed::Ref<WindowFunction> function, int32_t id, managed::Ref<GUISkin> skin,
                             int32_t forceRect, float width, float height, managed::Ref<GUIStyle> style)
{
    // Must come first: the layout calls below, and those in the window's function, work on the
    // cache chosen here for this window's id.
    GUILayoutUtility::SelectCache(id, true);
    managed::Ref<GUISkin> previous = get_skin();
    if (CurrentType() == GUIState::kLayout)
    {
        GUILayoutOptions options;
        // A non-zero forceRect pins the window's layout to the given size: 200 by 100 becomes a
        // fixed width of 200 and a fixed height of 100. With zero, no size options are passed.
        if (forceRect != 0)
        {
            options = managed::Array<managed::Ref<GUILayoutOption>>::New(2);
            (*options)[0] = GUILayout::Width(width);
            (*options)[1] = GUILayout::Height(height);
        }
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    // Follows the saving of the previous skin. A null skin makes set_skin fall back to the default
    // one.
    set_skin(skin);
    // The skin comes back even when the window's function throws.
    struct RestoreSkin
    {
        managed::Ref<GUISkin> skin;
        ~RestoreSkin() { s_Skin = skin; }
    } restore{previous};
    if (!function.IsNull())
        function->Invoke(id);
    // Sizes can be worked out only after the function has recorded its controls. The previous skin
    // returns when this method exits, so the layout still runs under the window's skin.
    if (CurrentType() == GUIState::kLayout)
        GUILayoutUtility::Layout();
}
}  // namespace ZelvoEngine

namespace
{
using ZelvoEngine::GUI;
using LabelText = void (*)(ZelvoEngine::Rect, managed::Ref<managed::String>);
using LabelStyled = void (*)(ZelvoEngine::Rect, managed::Ref<ZelvoEngine::GUIContent>, managed::Ref<ZelvoEngine::GUIStyle>);
using ButtonText = bool (*)(ZelvoEngine::Rect, managed::Ref<managed::String>);
using ButtonContent = bool (*)(ZelvoEngine::Rect, managed::Ref<ZelvoEngine::GUIContent>);
using ButtonStyled = bool (*)(ZelvoEngine::Rect, managed::Ref<ZelvoEngine::GUIContent>,
                              managed::Ref<ZelvoEngine::GUIStyle>);
using DrawTextureBlended = void (*)(ZelvoEngine::Rect, managed::Ref<ZelvoEngine::Texture>, ZelvoEngine::Rect);
using DrawTextureChosen = void (*)(ZelvoEngine::Rect, managed::Ref<ZelvoEngine::Texture>, ZelvoEngine::Rect, bool);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GUI, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUI")
{
    MANAGED_STATIC_FIELD(s_Skin).Private();
    MANAGED_STATIC_FIELD(s_BoxHint).Private();
    MANAGED_STATIC_FIELD(s_HotTextField).Private();
    MANAGED_METHOD(get_color);
    MANAGED_METHOD(set_color);
    MANAGED_METHOD(set_backgroundColor);
    MANAGED_METHOD(set_changed);
    MANAGED_METHOD(set_enabled);
    MANAGED_METHOD(get_skin);
    MANAGED_METHOD(set_skin);
    // Label, Button and DrawTextureWithTexCoords are overloaded, so the function pointer type
    // picks which overload is registered; the bare name would be ambiguous.
    MANAGED_METHOD_OVERLOAD(Label, LabelText);
    MANAGED_METHOD_OVERLOAD(Label, LabelStyled);
    MANAGED_METHOD_OVERLOAD(Button, ButtonText);
    MANAGED_METHOD_OVERLOAD(Button, ButtonContent);
    MANAGED_METHOD_OVERLOAD(Button, ButtonStyled);
    MANAGED_METHOD(Box);
    MANAGED_METHOD(get_blendMaterial);
    MANAGED_METHOD(get_blitMaterial);
    MANAGED_METHOD_OVERLOAD(DrawTextureWithTexCoords, DrawTextureBlended);
    MANAGED_METHOD_OVERLOAD(DrawTextureWithTexCoords, DrawTextureChosen);
    MANAGED_METHOD(Window);
    MANAGED_METHOD(ModalWindow);
    MANAGED_METHOD(DoWindow);
    MANAGED_METHOD(DoModalWindow);
    MANAGED_METHOD(PasswordFieldGetStrToShow);
    MANAGED_METHOD(DoTextField);
    // The engine looks this method up by name, so renaming it would cut windows off from their
    // contents.
    MANAGED_METHOD(CallWindowDelegate);
}
