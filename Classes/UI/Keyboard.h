#pragma once
// The on-screen keyboard of the shell: one KeyboardDelegate owns a multi-line
// editor and a single-line field (in its toolbar), brings up the system
// keyboard for one of them, places the editor above the keyboard's area,
// follows the keyboard's notifications, and keeps the text, active, done and
// cancelled states that scripts poll every frame. The system keyboard is the
// window backend's text input: typed text goes into the editor, Return ends a
// single line (Control+Return several), Escape cancels, Backspace removes the
// last character; while the keyboard is up the edited text shows in the
// window's title, and the input method's composition text reaches the input
// manager. Main thread.

#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
struct Notification;
class TextEditor;
class View;
}  // namespace uikit
class KeyboardShell;

struct KeyboardShowParams
{
    // Null starts the editor empty.
    const char* text = nullptr;
    const char* placeholder = nullptr;
    int keyboardType = 0;
    // 0 default, 1 no autocorrection.
    int autocorrectionType = 0;
    // 0 default, 1 alert.
    int keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

class KeyboardDelegate
{
public:
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    // Creates the instance; a programming error once it exists.
    static void Initialize();
    // Created on first use.
    static KeyboardDelegate& Instance();
    // Null while none exists.
    static KeyboardDelegate* Existing();
    // Around an interface rotation: the editor goes away and comes back.
    static void StartReorientation();
    static void FinishReorientation();
    // Tests: the instance goes, and the module's hide-input request is forgotten.
    static void Destroy();

    void Show(const KeyboardShowParams& params);
    void Hide();
    void ShowUI();
    void HideUI();
    void SystemHideKeyboard();
    void UpdateInputHidden();
    void PositionInput(uikit::Rect keyboard, double x, double y);
    // The keyboard's area, with the editor's frame when the editor shows.
    uikit::Rect QueryArea() const;
    std::string GetText() const;
    void SetText(const std::string& text);
    void ShouldHideInput(bool hide);
    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }

    // What tests look at.
    uikit::TextEditor& GetTextView() { return *m_TextView; }
    uikit::TextEditor& GetTextField() { return *m_TextField; }
    uikit::View& GetFieldToolbar() { return *m_FieldToolbar; }
    uikit::View& GetViewToolbar() { return *m_ViewToolbar; }
    uikit::View* GetEditView() const { return m_EditView; }

private:
    KeyboardDelegate();
    void TextInputDone();
    void TextInputCancel();
    void KeyboardDidShow(const uikit::Notification& notification);
    void KeyboardWillHide(const uikit::Notification& notification);
    void KeyboardDidChangeFrame(const uikit::Notification& notification);
    void ShowTextInTitle();
    void RestoreTitle();

    std::unique_ptr<uikit::TextEditor> m_TextView;
    std::unique_ptr<uikit::TextEditor> m_TextField;
    std::unique_ptr<uikit::View> m_ViewToolbar;
    std::unique_ptr<uikit::View> m_FieldToolbar;
    uikit::TextEditor* m_InputView = nullptr;
    uikit::View* m_EditView = nullptr;
    uikit::Rect m_Area;
    std::string m_InitialText;
    std::string m_TitleBeforeKeyboard;
    int m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    bool m_TitleShown = false;
};

// The shell's keyboard interface, as the engine calls it.
void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder);
void KeyboardHide();
void KeyboardSetText(const char* text);
void KeyboardGetText(std::string& text);
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
void KeyboardSetInputHidden(bool hidden);

// The keyboard interface as the engine's keyboard shell.
KeyboardShell& GetShellKeyboard();
