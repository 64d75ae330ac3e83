#pragma once
// Turns SDL2's keyboard and text events into backend events. The system keys reach the game
// whether or not text input runs: Escape and a device's back button (SDL's AC Back) as the back
// key, and Return (or keypad Enter) while no editor takes it. While text input runs, typed text,
// the input method's composition and the editing keys (Return, Escape, Backspace) go to the
// editor as well. Key repeats of a held system key are not presses of their own.

#include <string>
#include <vector>

#include "Platform/UIKit/Backend.h"

union SDL_Event;

namespace uikit
{
// True when the event was a keyboard or text event (whatever it added).
bool TranslateSDLKeyEvent(const SDL_Event& event, bool textInputActive, std::vector<BackendEvent>& events);

// Scripted input (headless runs) by the same rules: the key "escape", "return" or "backspace"
// going down or up (false for another name), and typed text, which only running text input takes.
bool TranslateNamedKey(const std::string& name, bool pressed, bool textInputActive, std::vector<BackendEvent>& events);
void TranslateTypedText(const std::string& utf8, bool textInputActive, std::vector<BackendEvent>& events);
}  // namespace uikit
