/*
 * Runs text entry through one shared KeyboardDelegate that owns a multi-line editor and a
 * single-line field in a toolbar. KeyboardShow fills the right editor and posts the focus change
 * to the run loop; the system keyboard's notifications then place the input above the keyboard,
 * record its area and mirror the text in the window title. Done, Cancel and Return all end in
 * Hide, after which the text and the done and canceled flags can still be read. The free functions
 * and ShellKeyboard are the way in for other code.
 */
#include "Classes/UI/Keyboard.h"

#include <algorithm>

#include "Classes/DeviceInfo.h"
#include "Classes/ShellAssert.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/SystemKeyboard.h"
#include "Platform/UIKit/TextEditor.h"
#include "Platform/UIKit/Window.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/OnScreenKeyboard.h"

namespace
{
constexpr const char* kKeyboardFile = "Classes/UI/Keyboard";
constexpr double kToolbarHeight = 48.0;
// The field leaves room for the toolbar's Done and Cancel buttons.
constexpr double kToolbarButtonsWidth = 154.0;
constexpr int kReturnKeyDefault = 0;
constexpr int kReturnKeyDone = 9;

std::unique_ptr<KeyboardDelegate> g_Instance;
// The wish to hide the input is kept outside the delegate, so it can be set before one exists;
// Show reads it. The second flag marks a change that UpdateInputHidden has yet to apply.
bool g_HideInputRequest = false;
bool g_HideInputChanged = false;

uikit::View* MainView() { return GetMainView(); }

// The main view's bounds, else the key window's.
uikit::Rect MainBounds()
{
    if (uikit::View* view = MainView())
        return view->GetBounds();
    uikit::Application* application = uikit::Application::Shared();
    uikit::Window* window = application != nullptr ? application->GetKeyWindow() : nullptr;
    return window != nullptr ? window->GetBounds() : uikit::Rect();
}

// The keyboard's final rectangle, from window points into the main view's.
bool KeyboardRect(const uikit::Notification& notification, uikit::Rect& rect)
{
    // Fails when the notification carries no frame or one that cannot be parsed; callers then
    // leave the placement as it was.
    const auto found = notification.userInfo.find(uikit::kKeyboardFrameEndUserInfoKey);
    if (found == notification.userInfo.end() || !uikit::RectFromString(found->second, rect))
        return false;
    if (uikit::View* view = MainView())
    {
        rect.x -= view->GetFrame().x;
        rect.y -= view->GetFrame().y;
    }
    return true;
}

// An empty rectangle is passed over, since its origin would otherwise stretch the result. A
// keyboard at y 300, 200 high, and a toolbar at y 252, 48 high, join to y 252, 248 high.
uikit::Rect Union(uikit::Rect a, uikit::Rect b)
{
    if (a.width <= 0.0 || a.height <= 0.0)
        return b;
    if (b.width <= 0.0 || b.height <= 0.0)
        return a;
    const double left = std::min(a.x, b.x);
    const double top = std::min(a.y, b.y);
    const double right = std::max(a.x + a.width, b.x + b.width);
    const double bottom = std::max(a.y + a.height, b.y + b.height);
    return uikit::Rect{left, top, right - left, bottom - top};
}

void WriteComposition(const std::string& text)
{
    if (InputManager* input = GetInputManager())
        input->SetCompositionString(text);
}

// Holds no state of its own; each call goes to the free function below, so both ways in act on the
// same delegate.
class ShellKeyboard : public KeyboardShell
{
public:
    void Show(const KeyboardRequest& r) override
    {
        KeyboardShow(r.keyboardType, r.autocorrection, r.multiline, r.secure, r.alert, r.text, r.placeholder);
    }
    void Hide() override { KeyboardHide(); }
    void SetText(const std::string& text) override { KeyboardSetText(text.c_str()); }
    std::string GetText() override
    {
        std::string text;
        KeyboardGetText(text);
        return text;
    }
    bool IsActive() override { return KeyboardIsActive(); }
    bool IsDone() override { return KeyboardIsDone(); }
    bool WasCanceled() override { return KeyboardWasCanceled(); }
    void SetInputHidden(bool hidden) override { KeyboardSetInputHidden(hidden); }
};
}  // namespace

// Builds both editors once and keeps them for later calls to Show. The callbacks capture this, so
// they must not run once the delegate is gone.
KeyboardDelegate::KeyboardDelegate()
{
    m_ViewToolbar = std::make_unique<uikit::View>(uikit::Rect{0.0, 0.0, 0.0, kToolbarHeight});
    m_FieldToolbar = std::make_unique<uikit::View>(uikit::Rect());
    m_FieldToolbar->SetHidden(true);
    TouchInput::SetViewTouchProcessing(m_FieldToolbar.get(), TouchInput::kIgnoreTouches);

    m_TextView = std::make_unique<uikit::TextEditor>(true);
    m_TextView->SetHidden(true);
    m_TextField = std::make_unique<uikit::TextEditor>(false);
    m_FieldToolbar->AddSubview(m_TextField.get());
    for (uikit::TextEditor* editor : {m_TextView.get(), m_TextField.get()})
    {
        editor->doneAction = [this] { TextInputDone(); };
        editor->cancelAction = [this] { TextInputCancel(); };
        editor->textChanged = [this] { ShowTextInTitle(); };
    }
    // Only the single-line field closes on Return.
    m_TextField->shouldReturn = [this] {
        Hide();
        return true;
    };

    uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
    center.AddObserver(this, uikit::kKeyboardDidShowNotification,
                       [this](const uikit::Notification& n) { KeyboardDidShow(n); });
    center.AddObserver(this, uikit::kKeyboardWillHideNotification,
                       [this](const uikit::Notification& n) { KeyboardWillHide(n); });
    center.AddObserver(this, uikit::kKeyboardDidChangeFrameNotification,
                       [this](const uikit::Notification& n) { KeyboardDidChangeFrame(n); });
    uikit::SystemKeyboard::Shared().SetCompositionHandler(&WriteComposition);
}

// The observers and the composition handler go first, so that giving up the focus below does not
// call back into a delegate being destroyed. The title is put back last.
KeyboardDelegate::~KeyboardDelegate()
{
    uikit::NotificationCenter::Default().RemoveObserver(this);
    uikit::SystemKeyboard::Shared().SetCompositionHandler(nullptr);
    TouchInput::RemoveViewTouchProcessing(m_FieldToolbar.get());
    m_TextView->ResignFirstResponder();
    m_TextField->ResignFirstResponder();
    m_TextView->RemoveFromSuperview();
    m_FieldToolbar->RemoveFromSuperview();
    RestoreTitle();
}

// Meant to run before anything creates the delegate. A second call reports an assertion and keeps
// the existing one with its state.
void KeyboardDelegate::Initialize()
{
    if (g_Instance)
    {
        ReportShellAssertion("+[KeyboardDelegate Initialize]", kKeyboardFile, 0,
                             "[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    g_Instance.reset(new KeyboardDelegate());
}

// Creates the delegate on first use, whereas Existing only looks. Code that merely asks or hides
// goes through Existing and so does not build the editors.
KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (!g_Instance)
        g_Instance.reset(new KeyboardDelegate());
    return *g_Instance;
}

KeyboardDelegate* KeyboardDelegate::Existing() { return g_Instance.get(); }

// Also forgets the hide request, so a later keyboard starts with its input visible.
void KeyboardDelegate::Destroy()
{
    g_Instance.reset();
    g_HideInputRequest = false;
    g_HideInputChanged = false;
}

// Takes the input off the screen for the turn but does not mark it done, so the entry goes on
// afterwards.
void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    keyboard->HideUI();
    keyboard->m_Rotating = true;
}

// Tests the rotation flag and not m_Active, because SystemHideKeyboard may have cleared that one
// while the input was away.
void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Rotating)
        return;
    keyboard->ShowUI();
    keyboard->m_Rotating = false;
}

// Sets up the editor and the state at once, while the focus follows later from the run loop. An
// entry still active is hidden first, so two never overlap.
void KeyboardDelegate::Show(const KeyboardShowParams& params)
{
    if (m_Active)
        Hide();
    // Copied, because GetText returns it after a cancel, when the caller's pointer may no longer
    // be valid.
    m_InitialText = params.text != nullptr ? params.text : "";
    m_Multiline = params.multiline;
    m_KeyboardType = params.keyboardType;
    uikit::TextEditor* editor = nullptr;
    if (m_Multiline)
    {
        m_TextView->SetText(m_InitialText);
        editor = m_TextView.get();
        m_EditView = m_TextView.get();
    }
    else
    {
        m_TextField->SetPlaceholder(params.placeholder != nullptr ? params.placeholder : "");
        m_TextField->SetText(m_InitialText);
        editor = m_TextField.get();
        // For a single line the toolbar is the view that is placed and hidden, while the field
        // inside it takes the focus. For several lines one editor is both.
        m_EditView = m_FieldToolbar.get();
    }
    editor->keyboardType = params.keyboardType;
    editor->autocorrectionType = params.autocorrectionType;
    editor->secureTextEntry = params.secure;
    editor->keyboardAppearance = params.keyboardAppearance;
    m_InputView = editor;
    // Depends on m_KeyboardType, which has to be set before this.
    ShouldHideInput(g_HideInputRequest);
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    // The focus moves after the current frame.
    if (uikit::Application* application = uikit::Application::Shared())
        application->GetRunLoop().Post([] {
            // Looked up again when the task runs, since the delegate may have been destroyed in
            // the meantime.
            if (KeyboardDelegate* keyboard = Existing())
                keyboard->ShowUI();
        });
}

void KeyboardDelegate::Hide()
{
    HideUI();
    m_Done = true;
}

void KeyboardDelegate::ShowUI()
{
    if (m_EditView == nullptr || m_InputView == nullptr)
        return;
    // Stays hidden until PositionInput has placed it, so it does not flash up at its old position.
    m_EditView->SetHidden(true);
    if (uikit::View* view = MainView())
        view->AddSubview(m_EditView);
    m_InputView->BecomeFirstResponder();
}

// Leaves both pointers set, which lets ShowUI bring the same input back after a rotation.
void KeyboardDelegate::HideUI()
{
    if (m_InputView != nullptr)
        m_InputView->ResignFirstResponder();
    if (m_EditView != nullptr)
    {
        m_EditView->RemoveFromSuperview();
        m_EditView->SetHidden(true);
    }
}

// Called when the keyboard goes away. The entry stays active only while its editor still has the
// focus; the area is emptied either way, and the title returns once the entry is over.
void KeyboardDelegate::SystemHideKeyboard()
{
    m_Active = m_InputView != nullptr && m_InputView->IsFirstResponder();
    if (m_EditView != nullptr)
        m_EditView->SetHidden(true);
    m_Area = uikit::Rect();
    if (!m_Active)
        RestoreTitle();
}

// The request counts only for the keyboard types listed. With type 4, for example, the input stays
// visible even when hiding was asked for.
void KeyboardDelegate::ShouldHideInput(bool hide)
{
    switch (m_KeyboardType)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7: m_InputHidden = hide; break;
    default: m_InputHidden = false; break;
    }
}

// Applies a pending request once and then sets the visibility. During a rotation it stops before
// the views are touched, so they stay hidden until the turn is over.
void KeyboardDelegate::UpdateInputHidden()
{
    if (g_HideInputChanged)
    {
        ShouldHideInput(g_HideInputRequest);
        g_HideInputChanged = false;
    }
    m_TextField->returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    if (m_Rotating)
        return;
    if (m_Multiline)
        m_ViewToolbar->SetHidden(m_InputHidden);
    if (m_EditView != nullptr)
        m_EditView->SetHidden(m_InputHidden);
}

// Puts the input directly above the keyboard. With the keyboard at y 300 and 400 wide, the toolbar
// goes to y 252 and its field becomes 246 wide; a multi-line editor goes to y 225 on a screen
// above 300 dpi, else to y 200.
void KeyboardDelegate::PositionInput(uikit::Rect keyboard, double x, double y)
{
    if (m_Multiline)
    {
        const double height = DeviceInfo::GetScreenDpi() > 300.0f ? 75.0 : 100.0;
        m_TextView->SetFrame(uikit::Rect{0.0, y - height, keyboard.width, height});
    }
    else
    {
        // No status bar is shown here.
        const double statusBarHeight = 0.0;
        m_FieldToolbar->SetFrame(uikit::Rect{0.0, y - kToolbarHeight - statusBarHeight, keyboard.width, kToolbarHeight});
        const uikit::Rect field = m_TextField->GetFrame();
        m_TextField->SetFrame(uikit::Rect{field.x, field.y, keyboard.width - kToolbarButtonsWidth, field.height});
    }
    m_Area = uikit::Rect{x, y, keyboard.width, keyboard.height};
    UpdateInputHidden();
}

// The keyboard's area alone, or joined with the input while that is visible.
uikit::Rect KeyboardDelegate::QueryArea() const
{
    if (m_EditView == nullptr || m_EditView->IsHidden())
        return m_Area;
    return Union(m_Area, m_EditView->GetFrame());
}

// After a cancel the text given to Show comes back and what was typed is ignored.
std::string KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView->GetText() : m_TextField->GetText();
}

// Changes only the editor; the initial text stays, so a cancel still returns that one.
void KeyboardDelegate::SetText(const std::string& text)
{
    (m_Multiline ? m_TextView : m_TextField)->SetText(text);
    if (m_TitleShown)
        ShowTextInTitle();
}

void KeyboardDelegate::TextInputDone() { Hide(); }

// Leaves the entry both canceled and done, because Hide sets the second flag.
void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::KeyboardDidShow(const uikit::Notification& notification)
{
    uikit::Rect rect;
    if (!KeyboardRect(notification, rect) || m_InputView == nullptr)
        return;
    PositionInput(rect, rect.x, rect.y);
    m_Active = true;
    ShowTextInTitle();
}

void KeyboardDelegate::KeyboardWillHide(const uikit::Notification&) { SystemHideKeyboard(); }

void KeyboardDelegate::KeyboardDidChangeFrame(const uikit::Notification& notification)
{
    m_Active = true;
    uikit::Rect rect;
    if (!KeyboardRect(notification, rect))
        return;
    // A keyboard that starts at or below the bottom edge is off the screen: in bounds 600 high, y
    // 600 counts as hidden and y 400 as shown.
    if (rect.y >= MainBounds().height)
        SystemHideKeyboard();
    else
        PositionInput(rect, rect.x, rect.y);
}

void KeyboardDelegate::ShowTextInTitle()
{
    uikit::Application* application = uikit::Application::Shared();
    if (application == nullptr || m_InputView == nullptr || !m_InputView->IsFirstResponder())
        return;
    // Saved only the first time. Later calls would read back a title that already holds the text,
    // and it would grow with each change.
    if (!m_TitleShown)
        m_TitleBeforeKeyboard = application->GetWindowTitle();
    m_TitleShown = true;
    const std::string& text = m_InputView->GetText();
    // Secure text never shows in the clear.
    const std::string shown = m_InputView->secureTextEntry ? std::string(text.size(), '*') : text;
    application->SetWindowTitle(m_TitleBeforeKeyboard + ": " + shown);
}

void KeyboardDelegate::RestoreTitle()
{
    if (!m_TitleShown)
        return;
    m_TitleShown = false;
    if (uikit::Application* application = uikit::Application::Shared())
        application->SetWindowTitle(m_TitleBeforeKeyboard);
}

void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder)
{
    KeyboardShowParams params;
    params.text = text;
    params.placeholder = placeholder;
    // A type outside 0 to 7 falls back to 0.
    params.keyboardType = keyboardType >= 0 && keyboardType <= 7 ? keyboardType : 0;
    params.autocorrectionType = autocorrection ? 0 : 1;
    params.keyboardAppearance = alert ? 1 : 0;
    params.multiline = multiline;
    params.secure = secure;
    KeyboardDelegate::Instance().Show(params);
}

void KeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

// Creates the delegate when there is none, and takes null as empty text.
void KeyboardSetText(const char* text) { KeyboardDelegate::Instance().SetText(text != nullptr ? text : ""); }

void KeyboardGetText(std::string& text) { text = KeyboardDelegate::Instance().GetText(); }

// Without a delegate the answer is false, as in the two queries below.
bool KeyboardIsActive()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsActive();
}

bool KeyboardIsDone()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsDone();
}

bool KeyboardWasCanceled()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->WasCanceled();
}

void KeyboardSetInputHidden(bool hidden)
{
    // Recorded even without a keyboard. An active one takes it over at once; otherwise it waits
    // for the next Show.
    g_HideInputRequest = hidden;
    g_HideInputChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->IsActive())
        keyboard->UpdateInputHidden();
}

KeyboardShell& GetShellKeyboard()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static ShellKeyboard keyboard;
    return keyboard;
}
