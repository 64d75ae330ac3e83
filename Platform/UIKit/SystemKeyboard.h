#pragma once
// The system's on-screen keyboard as the interface sees it: an area of its own,
// a strip across the bottom of the key window (its height a setting), shown
// while a text editor is the first responder. Showing starts the backend's text
// input and posts kKeyboardDidShowNotification; hiding stops it and posts
// kKeyboardWillHideNotification; moving the area posts
// kKeyboardDidChangeFrameNotification. Each carries the area's final rectangle
// in window points under kKeyboardFrameEndUserInfoKey (RectToString). Typed
// text, composition text and editing keys arrive from the backend; a scripted
// keyboard (tests, headless runs) types, presses Done or Cancel and moves the
// area through the same calls. A focused text field (TextField) takes the
// keyboard as an editor does: typed text, backspace and Return reach it. Main thread.

#include <functional>
#include <string>

#include "Platform/UIKit/Backend.h"
#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class TextEditor;
class TextField;

extern const char* const kKeyboardDidShowNotification;
extern const char* const kKeyboardWillHideNotification;
extern const char* const kKeyboardDidChangeFrameNotification;
extern const char* const kKeyboardFrameEndUserInfoKey;

// "x y width height"; false for any other text.
std::string RectToString(Rect rect);
bool RectFromString(const std::string& text, Rect& rect);

class SystemKeyboard
{
public:
    static SystemKeyboard& Shared();

    // Points; below 0 counts as 0.
    void SetHeight(double height);
    double GetHeight() const { return m_Height; }
    TextEditor* GetFirstResponder() const { return m_FirstResponder; }
    // The text field that takes the keyboard, or null (never both it and an editor).
    TextField* GetFocusedField() const { return m_Field; }
    // Window points; the zero rectangle while hidden.
    Rect GetFrame() const { return m_Frame; }

    // What the keyboard sends to the first responder.
    void InsertText(const std::string& text);
    void SetComposition(const std::string& text);
    void PressKey(EditingKey key, bool control);
    void PressDone();
    void PressCancel();
    // Moves the area (a scripted keyboard, or the window changing).
    void MoveTo(Rect frame);

    // Hears the input method's composition text.
    void SetCompositionHandler(std::function<void(const std::string&)> handler) { m_Composition = std::move(handler); }

private:
    friend class TextEditor;
    friend class TextField;
    bool Attach(TextEditor* editor);
    void Detach(TextEditor* editor);
    bool AttachField(TextField* field);
    void DetachField(TextField* field);
    // Whoever had the keyboard gives it up to the one taking it over; the keyboard stays up.
    void HandOver();
    void Show();
    void Hide();
    void Post(const char* name, Rect frameEnd);

    TextEditor* m_FirstResponder = nullptr;
    TextField* m_Field = nullptr;
    Rect m_Frame;
    double m_Height = 216.0;
    std::function<void(const std::string&)> m_Composition;
};
}  // namespace uikit
