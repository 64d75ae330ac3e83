// Script-level GUI events: key descriptions, modifier properties, the master event made current again,
// and equality of events.
#include <gtest/gtest.h>

#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
using ZelvoEngine::Event;

managed::Ref<Event> Key(const char* description)
{
    return Event::KeyboardEvent(managed::String::FromUtf8(description));
}

// The log capture is a member, so it is new for each test, and a message found in it was logged
// during that test.
class EventScriptTest : public ::testing::Test
{
protected:
    EventScriptTest() { StartIMGUITestEngineOnce(); }
    LogMessageCapture log;
};

TEST_F(EventScriptTest, KeyDescriptionsGiveKeyDownEvents)
{
    // Prefixes add up: "%#f5" gives command and shift, and the key itself adds the function-key
    // flag. A capital letter does not imply shift, so "A" equals "a". With shift the character is
    // 0, while "&space" keeps its blank.
    struct Case
    {
        const char* description;
        int32_t modifiers;
        int32_t keyCode;
        char16_t character;
    } cases[] = {
        {"#a", Event::kShift, 97, 0},
        {"a", 0, 97, u'a'},
        {"A", 0, 97, u'a'},
        {"^HOME", Event::kControl | Event::kFunctionKey, 278, 0},
        {"[0]", 0, 256, u'0'},
        {"&space", Event::kAlt, 32, u' '},
        {"%#f5", Event::kCommand | Event::kShift | Event::kFunctionKey, 286, 0},
    };
    for (const Case& c : cases)
    {
        managed::Ref<Event> event = Key(c.description);
        EXPECT_EQ(event->get_rawType(), 4) << c.description;
        EXPECT_EQ(event->get_modifiers(), c.modifiers) << c.description;
        EXPECT_EQ(event->get_keyCode(), c.keyCode) << c.description;
        EXPECT_EQ(event->get_character(), c.character) << c.description;
    }
    // A prefix alone leaves nothing to look up: the error is logged, the event still usable.
    managed::Ref<Event> caret = Key("^");
    EXPECT_TRUE(log.Contains("Unable to find key name"));
    // The prefix counts even though the key lookup fails: control is set while the key code stays
    // 0.
    EXPECT_EQ(caret->get_keyCode(), 0);
    EXPECT_EQ(caret->get_modifiers(), Event::kControl);
}

TEST_F(EventScriptTest, ClearingOneModifierKeepsTheOthers)
{
    managed::Ref<Event> event = managed::New<Event>();
    event->set_modifiers(Event::kShift | Event::kControl);
    event->set_shift(false);
    EXPECT_EQ(event->get_modifiers(), Event::kControl);
    EXPECT_TRUE(event->get_control());
    EXPECT_FALSE(event->get_shift());
}

TEST_F(EventScriptTest, SettingNoCurrentEventMakesTheMasterEventCurrent)
{
    // Done first so that the test does not depend on which event an earlier test left current.
    Event::Internal_MakeMasterEventCurrent();
    managed::Ref<Event> master = Event::get_current();
    ASSERT_FALSE(master.IsNull());
    EXPECT_EQ(GetGUIState().currentEvent, master->nativeEvent);
    managed::Ref<Event> other = managed::New<Event>();
    Event::set_current(other);
    EXPECT_EQ(GetGUIState().currentEvent, other->nativeEvent);
    // Null does not leave the GUI without an event. It selects the master again, as the same
    // script object and with its native event in the GUI state.
    Event::set_current(nullptr);
    EXPECT_EQ(Event::get_current().Get(), master.Get());
    EXPECT_EQ(GetGUIState().currentEvent, master->nativeEvent);
}

TEST_F(EventScriptTest, RepaintsAreNeverEqualAndNearPointerEventsAre)
{
    managed::Ref<Event> a = managed::New<Event>();
    managed::Ref<Event> b = managed::New<Event>();
    a->set_type(7);
    b->set_type(7);
    // Two separate events of type 7 differ even with equal contents, but an event still equals
    // itself, so identity has to count before the type does.
    EXPECT_FALSE(a->Equals(b.Get()));
    EXPECT_TRUE(a->Equals(a.Get()));
    a->set_type(0);
    b->set_type(0);
    a->set_mousePosition(ZelvoEngine::Vector2{10, 10});
    // The nearest float to this value is one step above 10, so an exact comparison would tell the
    // two positions apart; a whole unit, as with 11 below, is a real difference.
    b->set_mousePosition(ZelvoEngine::Vector2{10.000001f, 10});
    EXPECT_TRUE(a->Equals(b.Get()));
    // The copy is another object, so the hash must come from the event's values and not from its
    // address.
    EXPECT_EQ(a->GetHashCode(), Event::Copy(a)->GetHashCode());
    b->set_mousePosition(ZelvoEngine::Vector2{11, 10});
    EXPECT_FALSE(a->Equals(b.Get()));
    EXPECT_TRUE(Key("#a")->Equals(Key("#a").Get()));
    EXPECT_FALSE(Key("#a")->Equals(Key("a").Get()));
}
}  // namespace
