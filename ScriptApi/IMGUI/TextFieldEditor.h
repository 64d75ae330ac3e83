#pragma once
// ZelvoEngine.TextFieldEditor: what one text field keeps between frames, by control ID: the text being
// edited, cursor and selection, focus, the scroll offset that keeps the cursor visible, a backup for
// undo, copy and paste through the system copy buffer, and the on-screen keyboard opened for it.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
class TextFieldEditor : public managed::Object
{
    MANAGED_CLASS(TextFieldEditor, managed::Object)
public:
    managed::Ref<TouchScreenKeyboard> keyboard;
    int32_t cursorIndex = 0;
    int32_t selectIndex = 0;
    int32_t controlId = 0;
    managed::Ref<GUIContent> content;
    managed::Ref<GUIStyle> style;
    Rect position{};
    bool multiline = false;
    bool hasPreferredColumn = false;
    bool isPassword = false;
    bool hasFocus = false;
    Vector2 scrollOffset{};
    bool scrollPending = false;
    Vector2 cursorPixelPos{};
    int32_t preferredCursor = -1;
    managed::Ref<managed::String> savedText;
    int32_t savedCursor = 0;
    int32_t savedSelect = 0;

    void Construct();
    void ForgetPreferredColumn();
    void BeginFocus();
    void EndFocus();
    void SelectWholeText();
    bool RemoveSelection();
    void InsertAtSelection(managed::Ref<managed::String> replacement);
    void RecomputeScrollIfPending();
    void RecomputeScroll();
    void Snapshot();
    // Nothing for an empty selection or a password field.
    void CopyToClipboard();
    // False for an empty copy buffer.
    bool PasteFromClipboard();
    void SyncFocusAndClamp();

private:
    std::u16string Text();
    void SetText(const std::u16string& text);
};
}  // namespace ZelvoEngine
