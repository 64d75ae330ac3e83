/*
 * Maps SDL key and text events to backend events, with one set of rules for real and scripted
 * input. TranslateSDLKeyEvent chooses by event type, and the scripted functions build a zeroed SDL
 * event and send it down the same path. Nothing is kept between calls: the caller passes in
 * whether text input runs.
 */
#include "Platform/UIKit/SDLKeyTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace uikit
{
namespace
{
bool IsSystemKey(SDL_Keycode key, bool textInputActive, SystemKey& systemKey)
{
    switch (key)
    {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: systemKey = kSystemKeyBack; return true;
    case SDLK_RETURN:
    // systemKey is written even when the answer is false, so callers must go by the result.
    case SDLK_KP_ENTER: systemKey = kSystemKeyReturn; return !textInputActive;
    default: return false;
    }
}

void AddSystemKey(const SDL_KeyboardEvent& key, bool textInputActive, std::vector<BackendEvent>& events)
{
    BackendEvent added;
    // Repeats stop here, while AddEditingKey lets them pass: a held Backspace keeps reaching the
    // editor.
    if (key.repeat != 0 || !IsSystemKey(key.keysym.sym, textInputActive, added.systemKey))
        return;
    added.type = BackendEvent::kSystemKey;
    added.pressed = key.type == SDL_KEYDOWN;
    events.push_back(added);
}

void AddEditingKey(const SDL_KeyboardEvent& key, std::vector<BackendEvent>& events)
{
    BackendEvent added;
    switch (key.keysym.sym)
    {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: added.key = kEditingKeyReturn; break;
    case SDLK_ESCAPE: added.key = kEditingKeyEscape; break;
    case SDLK_BACKSPACE: added.key = kEditingKeyBackspace; break;
    default: return;
    }
    added.type = BackendEvent::kEditingKey;
    added.control = (key.keysym.mod & KMOD_CTRL) != 0;
    events.push_back(added);
}

void AddText(BackendEvent::Type type, const char* text, std::vector<BackendEvent>& events)
{
    BackendEvent added;
    added.type = type;
    added.text = text;
    events.push_back(added);
}
}  // namespace

bool TranslateSDLKeyEvent(const SDL_Event& event, bool textInputActive, std::vector<BackendEvent>& events)
{
    switch (event.type)
    {
    case SDL_TEXTINPUT:
        if (textInputActive)
            AddText(BackendEvent::kTextInput, event.text.text, events);
        // Claimed even when dropped, so the caller does not try the event as a touch.
        return true;
    case SDL_TEXTEDITING:
        if (textInputActive)
            AddText(BackendEvent::kTextEditing, event.edit.text, events);
        return true;
    case SDL_KEYDOWN:
        if (textInputActive)
            AddEditingKey(event.key, events);
        // Comes after the editing key. During text input Escape therefore adds two events, the
        // editor's first, but Return only the editor's.
        AddSystemKey(event.key, textInputActive, events);
        return true;
    case SDL_KEYUP:
        AddSystemKey(event.key, textInputActive, events);
        return true;
    default: return false;
    }
}

bool TranslateNamedKey(const std::string& name, bool pressed, bool textInputActive, std::vector<BackendEvent>& events)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    if (name == "escape")
        event.key.keysym.sym = SDLK_ESCAPE;
    else if (name == "return")
        event.key.keysym.sym = SDLK_RETURN;
    else if (name == "backspace")
        event.key.keysym.sym = SDLK_BACKSPACE;
    else
        return false;
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    return TranslateSDLKeyEvent(event, textInputActive, events);
}

void TranslateTypedText(const std::string& utf8, bool textInputActive, std::vector<BackendEvent>& events)
{
    // As SDL hands it over: pieces that fit its event, cut between characters.
    const size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    size_t begin = 0;
    while (begin < utf8.size())
    {
        size_t end = std::min(utf8.size(), begin + room);
        // Steps back over UTF-8 continuation bytes to a character's start. Eleven three-byte
        // characters make 33 bytes; with room for 31 the cut falls inside the eleventh and moves
        // to 30, leaving pieces of 30 and 3. Stopping at begin + 1 keeps each piece at least one
        // byte long, so the loop ends even on malformed text.
        while (end > begin + 1 && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        SDL_Event event;
        std::memset(&event, 0, sizeof(event));
        event.type = SDL_TEXTINPUT;
        // The zeroed event supplies the terminating null, as room leaves the last byte free.
        std::memcpy(event.text.text, utf8.data() + begin, end - begin);
        TranslateSDLKeyEvent(event, textInputActive, events);
        begin = end;
    }
}
}  // namespace uikit
