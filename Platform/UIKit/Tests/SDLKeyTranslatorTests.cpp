// SDL2's keyboard and text events as backend events, built by hand (no display needed).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/UIKit/SDLKeyTranslator.h"

namespace
{
using uikit::BackendEvent;

// Builds a key event from a zeroed SDL_Event, so fields that are not set here read as 0. SDL_Event
// is a union whose members begin with the type, so event.type and event.key.type are the same
// storage.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE)
{
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// One event as a short word: "back down", "return up", "edit escape", "text a", ...
std::string Describe(const BackendEvent& event)
{
    switch (event.type)
    {
    case BackendEvent::kSystemKey:
        // Any system key other than kSystemKeyBack is described as "return".
        return std::string(event.systemKey == uikit::kSystemKeyBack ? "back" : "return") + (event.pressed ? " down" : " up");
    case BackendEvent::kEditingKey:
    {
        // Indexed by event.key, so the order of the words has to follow the values of the editing
        // keys, and a new key needs a word here.
        const char* const names[] = {"return", "escape", "backspace"};
        return std::string("edit ") + names[event.key] + (event.control ? " ctrl" : "");
    }
    case BackendEvent::kTextInput: return "text " + event.text;
    case BackendEvent::kTextEditing: return "compose " + event.text;
    default: return "other";
    }
}

// Expects the translator to take the event, even when it yields nothing. An empty result therefore
// means "taken, but no backend event", which differs from an event that is refused.
std::string Translated(const SDL_Event& event, bool textInput)
{
    std::vector<BackendEvent> events;
    EXPECT_TRUE(uikit::TranslateSDLKeyEvent(event, textInput, events));
    std::string described;
    for (const BackendEvent& added : events)
        described += (described.empty() ? "" : ", ") + Describe(added);
    return described;
}

TEST(SDLKeyTranslator, TheBackKeyReachesTheGameAlwaysAndReturnWhileNoEditorTakesIt)
{
    // While text input runs, escape goes to the editor first and then to the game, whereas return
    // goes to the editor alone and its release yields nothing. A repeated escape is swallowed, and
    // the keypad's enter counts as return. The letter key yields nothing in either state, since
    // typed characters arrive as SDL_TEXTINPUT events.
    const struct
    {
        SDL_Event event;
        bool textInput;
        const char* expected;
    } cases[] = {
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), false, "back down"},
        {Key(SDL_KEYUP, SDLK_ESCAPE), false, "back up"},
        {Key(SDL_KEYDOWN, SDLK_AC_BACK), false, "back down"},
        {Key(SDL_KEYUP, SDLK_AC_BACK), true, "back up"},
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), true, "edit escape, back down"},
        {Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), false, ""},
        {Key(SDL_KEYDOWN, SDLK_RETURN), false, "return down"},
        {Key(SDL_KEYUP, SDLK_KP_ENTER), false, "return up"},
        {Key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LCTRL), true, "edit return ctrl"},
        {Key(SDL_KEYUP, SDLK_RETURN), true, ""},
        {Key(SDL_KEYDOWN, SDLK_BACKSPACE), true, "edit backspace"},
        {Key(SDL_KEYDOWN, SDLK_BACKSPACE), false, ""},
        {Key(SDL_KEYDOWN, SDLK_a), false, ""},
        {Key(SDL_KEYDOWN, SDLK_a), true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translated(c.event, c.textInput), c.expected)
            << "key " << c.event.key.keysym.sym << (c.event.type == SDL_KEYDOWN ? " down" : " up")
            << (c.textInput ? " with text input" : "");
}

TEST(SDLKeyTranslator, TextGoesOnlyToARunningEditorAndOtherEventsAreNotTaken)
{
    // The text sits in a fixed array inside the event, so only short strings can be copied in like
    // this.
    SDL_Event typed = {};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "a");
    SDL_Event composed = {};
    composed.type = SDL_TEXTEDITING;
    std::strcpy(composed.edit.text, "ka");
    EXPECT_EQ(Translated(typed, true), "text a");
    EXPECT_EQ(Translated(typed, false), "");
    EXPECT_EQ(Translated(composed, true), "compose ka");
    EXPECT_EQ(Translated(composed, false), "");

    // Calls the translator directly, because Translated expects each event to be taken.
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    std::vector<BackendEvent> events;
    EXPECT_FALSE(uikit::TranslateSDLKeyEvent(motion, false, events));
    EXPECT_TRUE(events.empty());
}

// The same wording as Translated, for events that do not come from an SDL_Event.
std::string Described(const std::vector<BackendEvent>& events)
{
    std::string described;
    for (const BackendEvent& added : events)
        described += (described.empty() ? "" : ", ") + Describe(added);
    return described;
}

TEST(SDLKeyTranslator, ScriptedKeysAndTextFollowTheWindowsRules)
{
    // Keys given by name have to give the same results as the SDL keys above, including the return
    // release that yields nothing while an editor runs.
    const struct
    {
        const char* name;
        bool pressed;
        bool textInput;
        const char* expected;
    } cases[] = {
        {"escape", true, false, "back down"},   {"escape", true, true, "edit escape, back down"},
        {"return", true, false, "return down"}, {"return", true, true, "edit return"},
        {"return", false, true, ""},            {"backspace", true, true, "edit backspace"},
        {"backspace", true, false, ""},
    };
    for (const auto& c : cases)
    {
        std::vector<BackendEvent> events;
        // True means the name is known, not that an event came out: backspace without text input
        // returns true with an empty list, while "space" below returns false.
        EXPECT_TRUE(uikit::TranslateNamedKey(c.name, c.pressed, c.textInput, events));
        EXPECT_EQ(Described(events), c.expected) << c.name << (c.textInput ? " with text input" : "");
    }
    std::vector<BackendEvent> none;
    EXPECT_FALSE(uikit::TranslateNamedKey("space", true, true, none));

    // Longer than one SDL event holds: cut between characters, never inside one.
    const std::string text = std::string(30, 'a') + "\xC3\xBC" + std::string(40, 'b');
    // The text is 30 + 2 + 40 = 72 bytes, and an SDL2 text event holds 31 plus the terminator. A
    // cut after 31 bytes would split the two-byte character, so the first piece stops at 30; the
    // remaining 42 bytes need two more pieces.
    std::vector<BackendEvent> typed;
    uikit::TranslateTypedText(text, true, typed);
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].text, std::string(30, 'a'));
    // Joined again, the pieces show that no byte was lost or doubled at the cuts.
    EXPECT_EQ(typed[0].text + typed[1].text + typed[2].text, text);
    std::vector<BackendEvent> dropped;
    uikit::TranslateTypedText("abc", false, dropped);
    EXPECT_TRUE(dropped.empty());
}
}  // namespace
