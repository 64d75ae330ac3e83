#pragma once
// ZelvoEngine.GUI: the immediate-mode controls script code calls from OnGUI: the GUI colour and flags,
// labels, boxes, buttons, windows and modal windows, and the current skin. Labels, buttons and windows
// are drawn and hit-tested by the engine.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Managed.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/TextFieldEditor.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Graphics.h"

namespace ZelvoEngine
{
class GUI : public managed::Object
{
    MANAGED_CLASS(GUI, managed::Object)
public:
    using WindowFunction = managed::Delegate<void(int32_t)>;

    static managed::Ref<GUISkin> s_Skin;
    static int32_t s_BoxHint;
    // The text field that last opened the on-screen keyboard; -1 for none.
    static int32_t s_HotTextField;

    static Color get_color();
    static void set_color(Color value);
    static void set_backgroundColor(Color value);
    static void set_changed(bool value);
    static void set_enabled(bool value);
    // Both check that a GUI call runs; a null or gone skin installs the default one.
    static managed::Ref<GUISkin> get_skin();
    static void set_skin(managed::Ref<GUISkin> value);

    static void Label(Rect position, managed::Ref<managed::String> text);
    static void Label(Rect position, managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style);
    static bool Button(Rect position, managed::Ref<managed::String> text);
    static bool Button(Rect position, managed::Ref<GUIContent> content);
    static bool Button(Rect position, managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style);
    static void Box(Rect position, managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style);
    static managed::Ref<Material> get_blendMaterial();
    static managed::Ref<Material> get_blitMaterial();
    // Repaint events only; alpha-blended.
    static void DrawTextureWithTexCoords(Rect position, managed::Ref<Texture> image, Rect texCoords);
    // Repaint events only; tinted by the GUI colour, blended or copied.
    static void DrawTextureWithTexCoords(Rect position, managed::Ref<Texture> image, Rect texCoords, bool alphaBlend);
    static Rect Window(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                       managed::Ref<managed::String> text);
    static Rect ModalWindow(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                            managed::Ref<managed::String> text);
    static Rect DoWindow(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                         managed::Ref<GUIContent> title, managed::Ref<GUIStyle> style, managed::Ref<GUISkin> skin,
                         bool forceRectOnLayout);
    static Rect DoModalWindow(int32_t id, Rect clientRect, managed::Ref<WindowFunction> function,
                              managed::Ref<GUIContent> title, managed::Ref<GUIStyle> style, managed::Ref<GUISkin> skin);
    // The mask repeated over the password's length in repaint and mouse-down events; else the password.
    static managed::Ref<managed::String> PasswordFieldGetStrToShow(managed::Ref<managed::String> password,
                                                                 char16_t maskChar);
    // A text field edited through the on-screen keyboard. A maximum length of 0 or more cuts the text;
    // the secure text is null for ordinary fields and the real text of a password field.
    static void DoTextField(Rect position, int32_t id, managed::Ref<GUIContent> content, bool multiline,
                            int32_t maxLength, managed::Ref<GUIStyle> style, managed::Ref<managed::String> secureText,
                            char16_t maskChar);
    // Runs a window's function with the window's skin; the engine calls it by name.
    static void CallWindowDelegate(managed::Ref<WindowFunction> function, int32_t id, managed::Ref<GUISkin> skin,
                                   int32_t forceRect, float width, float height, managed::Ref<GUIStyle> style);

private:
    static void HandleTouchTextField(Rect position, int32_t id, managed::Ref<GUIContent> content, bool multiline,
                                     int32_t maxLength, managed::Ref<GUIStyle> style,
                                     managed::Ref<managed::String> secureText, char16_t maskChar,
                                     managed::Ref<TextFieldEditor> editor);
};
}  // namespace ZelvoEngine
