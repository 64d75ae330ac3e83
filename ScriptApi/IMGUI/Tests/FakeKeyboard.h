#pragma once
// An on-screen keyboard for tests: it keeps the text, counts how often it was shown and is done
// when the test says so.
#include <string>

#include "Runtime/Input/OnScreenKeyboard.h"

class FakeKeyboard : public KeyboardShell
{
public:
    void Show(const KeyboardRequest& request) override
    {
        ++shown;
        text = request.text != nullptr ? request.text : "";
        done = false;
    }
    void Hide() override {}
    void SetText(const std::string& value) override { text = value; }
    std::string GetText() override { return text; }
    bool IsActive() override { return true; }
    bool IsDone() override { return done; }
    bool WasCanceled() override { return false; }
    void SetInputHidden(bool) override {}

    std::string text;
    bool done = false;
    int shown = 0;
};
