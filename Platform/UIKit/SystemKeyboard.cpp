/*
 * Gives the keyboard to one owner at a time, an editor or a text field, and passes typed text and
 * keys on to it. Attaching shows the keyboard only if nobody had it; when the owner changes,
 * HandOver releases the old one and no show or hide notification is posted. Detaching counts only
 * for the current owner and hides the keyboard. Observers learn of the area through notifications
 * that carry its rectangle as text.
 */
#include "Platform/UIKit/SystemKeyboard.h"

#include <cstdio>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/TextEditor.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

namespace
{
// The zero rectangle when there is no application or no key window.
Rect KeyWindowBounds()
{
    Application* application = Application::Shared();
    Window* window = application != nullptr ? application->GetKeyWindow() : nullptr;
    return window != nullptr ? window->GetBounds() : Rect();
}
}  // namespace

std::string RectToString(Rect rect)
{
    char text[128];
    // Seventeen significant digits bring a double back unchanged through RectFromString. Four
    // numbers of at most 24 characters with their spaces fit the buffer.
    std::snprintf(text, sizeof(text), "%.17g %.17g %.17g %.17g", rect.x, rect.y, rect.width, rect.height);
    return text;
}

bool RectFromString(const std::string& text, Rect& rect)
{
    // Parsed into a local, so the caller's rectangle stays as it was on failure. The %n does not
    // add to the count of 4 but tells where reading stopped: "0 0 10 20 x" stops after 9 of 11
    // characters and is refused.
    Rect parsed;
    int used = 0;
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf%n", &parsed.x, &parsed.y, &parsed.width, &parsed.height, &used) != 4 ||
        static_cast<size_t>(used) != text.size())
        return false;
    rect = parsed;
    return true;
}

SystemKeyboard& SystemKeyboard::Shared()
{
    static SystemKeyboard keyboard;
    return keyboard;
}

// Used by the next Show; the frame of a keyboard already up is not recomputed. The comparison also
// turns a NaN into 0.
void SystemKeyboard::SetHeight(double height) { m_Height = height > 0.0 ? height : 0.0; }

// Fails only without an application. The editor that already has the keyboard gets true and causes
// no second notification.
bool SystemKeyboard::Attach(TextEditor* editor)
{
    if (Application::Shared() == nullptr)
        return false;
    if (m_FirstResponder == editor)
        return true;
    // Has to be read before HandOver, which clears both owners; afterwards every change of owner
    // would look like a first showing.
    const bool wasShown = m_FirstResponder != nullptr || m_Field != nullptr;
    HandOver();
    m_FirstResponder = editor;
    if (!wasShown)
        Show();
    return true;
}

// A late call from an editor that has already lost the keyboard is ignored, so it cannot hide the
// keyboard under its new owner.
void SystemKeyboard::Detach(TextEditor* editor)
{
    if (m_FirstResponder != editor || editor == nullptr)
        return;
    m_FirstResponder = nullptr;
    Hide();
}

bool SystemKeyboard::AttachField(TextField* field)
{
    if (Application::Shared() == nullptr)
        return false;
    if (m_Field == field)
        return true;
    const bool wasShown = m_FirstResponder != nullptr || m_Field != nullptr;
    HandOver();
    m_Field = field;
    if (!wasShown)
        Show();
    return true;
}

void SystemKeyboard::DetachField(TextField* field)
{
    if (m_Field != field || field == nullptr)
        return;
    m_Field = nullptr;
    Hide();
}

void SystemKeyboard::HandOver()
{
    TextEditor* editor = m_FirstResponder;
    TextField* field = m_Field;
    m_FirstResponder = nullptr;
    m_Field = nullptr;
    // Neither is attached any more, so neither resignation hides the keyboard.
    if (field != nullptr)
        field->ResignFirstResponder();
    // Composition text goes only to editors, so an unfinished one is cleared only when an editor
    // loses the keyboard.
    if (editor != nullptr && m_Composition)
        m_Composition(std::string());
}

void SystemKeyboard::Show()
{
    Application* application = Application::Shared();
    if (application == nullptr)
        return;
    application->GetBackend().StartTextInput();
    const Rect window = KeyWindowBounds();
    // In a 960 by 640 window with the default height of 216 the strip is {0, 424, 960, 216}. It is
    // stored before posting, so an observer that asks GetFrame sees the same rectangle.
    m_Frame = Rect{0.0, window.height - m_Height, window.width, m_Height};
    Post(kKeyboardDidShowNotification, m_Frame);
}

void SystemKeyboard::Hide()
{
    if (Application* application = Application::Shared())
        application->GetBackend().StopTextInput();
    const Rect window = KeyWindowBounds();
    m_Frame = Rect();
    // The posted rectangle lies just below the window, at y = 640 in a window 640 high, and keeps
    // the strip's size, while GetFrame already returns the zero rectangle.
    Post(kKeyboardWillHideNotification, Rect{0.0, window.height, window.width, m_Height});
    if (m_Composition)
        m_Composition(std::string());
}

void SystemKeyboard::Post(const char* name, Rect frameEnd)
{
    Notification notification;
    notification.name = name;
    notification.object = this;
    notification.userInfo[kKeyboardFrameEndUserInfoKey] = RectToString(frameEnd);
    NotificationCenter::Default().Post(notification);
}

// Text that arrives while nobody has the keyboard is dropped.
void SystemKeyboard::InsertText(const std::string& text)
{
    if (m_Field != nullptr)
        m_Field->InsertText(text);
    else if (m_FirstResponder != nullptr)
        m_FirstResponder->InsertText(text);
}

// Passed on only while an editor has the keyboard; a text field's composition is not reported.
void SystemKeyboard::SetComposition(const std::string& text)
{
    if (m_FirstResponder != nullptr && m_Composition)
        m_Composition(text);
}

void SystemKeyboard::PressKey(EditingKey key, bool control)
{
    if (m_Field != nullptr)
    {
        // Escape is the back key's business: the screen holding the field closes on it.
        if (key == kEditingKeyBackspace)
            m_Field->DeleteBackward();
        else if (key == kEditingKeyReturn)
            m_Field->PressReturn();
        return;
    }
    TextEditor* editor = m_FirstResponder;
    if (editor == nullptr)
        return;
    // The control key matters only for Return in a multi-line editor: with it Return means Done,
    // without it a line break is inserted. In a single-line editor Return calls shouldReturn, if
    // set, and inserts nothing.
    switch (key)
    {
    case kEditingKeyBackspace: editor->DeleteBackward(); break;
    case kEditingKeyEscape: PressCancel(); break;
    case kEditingKeyReturn:
        if (!editor->IsMultiline())
        {
            if (editor->shouldReturn)
                editor->shouldReturn();
        }
        else if (control)
            PressDone();
        else
            editor->InsertText("\n");
        break;
    }
}

void SystemKeyboard::PressDone()
{
    if (m_FirstResponder != nullptr && m_FirstResponder->doneAction)
        m_FirstResponder->doneAction();
}

void SystemKeyboard::PressCancel()
{
    if (m_FirstResponder != nullptr && m_FirstResponder->cancelAction)
        m_FirstResponder->cancelAction();
}

// Ignored while the keyboard is hidden, so its frame stays the zero rectangle.
void SystemKeyboard::MoveTo(Rect frame)
{
    if (m_FirstResponder == nullptr && m_Field == nullptr)
        return;
    m_Frame = frame;
    Post(kKeyboardDidChangeFrameNotification, frame);
}
}  // namespace uikit
