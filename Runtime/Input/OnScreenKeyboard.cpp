#include "Runtime/Input/OnScreenKeyboard.h"

#include <atomic>

namespace
{
std::atomic<KeyboardShell*> g_Keyboard{nullptr};
}

void SetKeyboardShell(KeyboardShell* keyboard) { g_Keyboard.store(keyboard); }

KeyboardShell* GetKeyboardShell() { return g_Keyboard.load(); }

OnScreenKeyboard::OnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                                   bool alert, const char* placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder != nullptr ? placeholder : ""),
      m_Autocorrection(autocorrection), m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    if (KeyboardShell* keyboard = GetKeyboardShell())
        keyboard->Show(Request(text));
}

KeyboardRequest OnScreenKeyboard::Request(const char* text) const
{
    KeyboardRequest request;
    request.keyboardType = m_KeyboardType;
    request.autocorrection = m_Autocorrection;
    request.multiline = m_Multiline;
    request.secure = m_Secure;
    request.alert = m_Alert;
    request.text = text;
    request.placeholder = m_Placeholder.c_str();
    return request;
}

std::string OnScreenKeyboard::GetText() const
{
    KeyboardShell* keyboard = GetKeyboardShell();
    return keyboard != nullptr ? keyboard->GetText() : std::string();
}

void OnScreenKeyboard::SetText(const std::string& text)
{
    if (KeyboardShell* keyboard = GetKeyboardShell())
        keyboard->SetText(text);
}

bool OnScreenKeyboard::IsActive() const
{
    KeyboardShell* keyboard = GetKeyboardShell();
    return keyboard != nullptr && keyboard->IsActive();
}

void OnScreenKeyboard::SetActive(bool active)
{
    KeyboardShell* keyboard = GetKeyboardShell();
    if (keyboard == nullptr)
        return;
    if (active)
        keyboard->Show(Request(nullptr));
    else
        keyboard->Hide();
}

bool OnScreenKeyboard::IsDone() const
{
    KeyboardShell* keyboard = GetKeyboardShell();
    return keyboard != nullptr && keyboard->IsDone();
}

bool OnScreenKeyboard::WasCanceled() const
{
    KeyboardShell* keyboard = GetKeyboardShell();
    return keyboard != nullptr && keyboard->WasCanceled();
}

void OnScreenKeyboard::SetInputHidden(bool hidden)
{
    if (KeyboardShell* keyboard = GetKeyboardShell())
        keyboard->SetInputHidden(hidden);
}
