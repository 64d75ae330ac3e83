#pragma once
// The engine's side of the on-screen keyboard. Script code's keyboard object
// (an OnScreenKeyboard) asks the shell's one system keyboard for text; the
// shell installs its keyboard at start-up (KeyboardShell). Without one every
// query answers empty or false and every request does nothing. Main thread.

#include <string>

struct KeyboardRequest
{
    // 0 default, 1 ASCII capable, 2 numbers and punctuation, 3 URL, 4 number pad, 5 phone pad,
    // 6 name phone pad, 7 e-mail address.
    int keyboardType = 0;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    // Null starts the editor empty.
    const char* text = nullptr;
    const char* placeholder = nullptr;
};

class KeyboardShell
{
public:
    virtual ~KeyboardShell() = default;
    virtual void Show(const KeyboardRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;
    virtual bool IsActive() = 0;
    virtual bool IsDone() = 0;
    virtual bool WasCanceled() = 0;
    // A setting of the keyboard, not of one request.
    virtual void SetInputHidden(bool hidden) = 0;
};

// Null uninstalls. Not owned.
void SetKeyboardShell(KeyboardShell* keyboard);
KeyboardShell* GetKeyboardShell();

class OnScreenKeyboard
{
public:
    // Shows the keyboard at once with the text.
    OnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                     const char* placeholder);
    // Leaves the keyboard as it is.
    ~OnScreenKeyboard() = default;

    std::string GetText() const;
    void SetText(const std::string& text);
    bool IsActive() const;
    // True shows the keyboard again with the stored settings and no text; false hides it.
    void SetActive(bool active);
    bool IsDone() const;
    bool WasCanceled() const;
    static void SetInputHidden(bool hidden);

private:
    KeyboardRequest Request(const char* text) const;

    int m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};
