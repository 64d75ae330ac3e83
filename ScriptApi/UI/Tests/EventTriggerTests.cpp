// The event trigger: each handler method runs the entries of its own kind, in list order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventTrigger.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"

namespace uitest {
namespace {
using managed::Ref;
using ZelvoEngine::EventAction;
using ZelvoEngine::UI::BaseEventData;
using ZelvoEngine::UI::EventDispatch;
using ZelvoEngine::UI::EventTrigger;
using ZelvoEngine::UI::EventTriggerEntry;
using ZelvoEngine::UI::EventTriggerType;
using ZelvoEngine::UI::PointerEventData;

// Fires events at an EventTrigger and checks which of its entries run. Entry makes an entry of a
// given kind whose callback appends a label to m_Calls, and the tests put such entries into the
// trigger's list. Click goes through EventDispatch, while the last test calls the handler methods
// directly. The test framework builds a new fixture for each test, so m_Calls starts empty.
class EventTriggerTest : public UITest {
protected:
    // The base fixture is fully built before m_Trigger is initialized, so MakeObject and Add can
    // be used here.
    EventTriggerTest() : m_Trigger(Add<EventTrigger>(MakeObject("Trigger"))) {}

    // An entry of the kind whose callback appends the label.
    Ref<EventTriggerEntry> Entry(EventTriggerType kind, const char* label)
    {
        Ref<EventTriggerEntry> entry = managed::New<EventTriggerEntry>();
        entry->eventID = kind;
        // The callback keeps a bare pointer to the fixture's list, so an entry must not be invoked
        // after the fixture is gone.
        std::vector<std::string>* calls = &m_Calls;
        // The label is copied because the caller's text may be short-lived: the test over all
        // kinds passes the c_str() of a temporary string, which is gone once its entry has been
        // added.
        std::string text = label;
        entry->callback->AddHandler(EventAction<Ref<BaseEventData>>::FromCallable(
            calls, [calls, text](Ref<BaseEventData> data) { calls->push_back(text + (data.IsNull() ? "(null)" : "")); }));
        return entry;
    }
    void Click() { EventDispatch::Execute(m_Trigger->get_gameObject(), managed::New<PointerEventData>(), EventDispatch::get_pointerClickHandler()); }

    Ref<EventTrigger> m_Trigger;
    std::vector<std::string> m_Calls;
};

TEST_F(EventTriggerTest, ANewEntryIsAClickEntryWithAnEmptyCallback)
{
    Ref<EventTriggerEntry> entry = managed::New<EventTriggerEntry>();
    // Checks the number as well as the name, so moving PointerClick to another place in the
    // enumeration would fail here.
    EXPECT_EQ(static_cast<int32_t>(entry->eventID), 4);
    EXPECT_EQ(entry->eventID, EventTriggerType::PointerClick);
    // Entry depends on this: it adds its handler to the callback without creating one first.
    EXPECT_FALSE(entry->callback.IsNull());
}

TEST_F(EventTriggerTest, WithoutAnEntryListEventsAreIgnored)
{
    // The list may be null, and an event then runs nothing.
    m_Trigger->entries = nullptr;
    EXPECT_NO_THROW(Click());
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(EventTriggerTest, EntriesOfTheEventsKindRunFirstToLastAndOnesWithoutCallbackAreSkipped)
{
    m_Trigger->entries = managed::New<EventTrigger::EntryList>();
    m_Trigger->entries->Add(Entry(EventTriggerType::PointerClick, "first"));
    m_Trigger->entries->Add(Entry(EventTriggerType::PointerDown, "down"));
    // This entry matches the event's kind but has no callback. It stands before "second", so the
    // trigger must skip it and carry on rather than stop.
    Ref<EventTriggerEntry> empty = Entry(EventTriggerType::PointerClick, "never");
    empty->callback = nullptr;
    m_Trigger->entries->Add(empty);
    m_Trigger->entries->Add(Entry(EventTriggerType::PointerClick, "second"));
    Click();
    // The labels carry no "(null)" suffix, so the click's data reached both callbacks.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"first", "second"}));
}

// Every handler method forwards to its own kind, and no two share one.
TEST_F(EventTriggerTest, EachOfTheSeventeenHandlersRunsItsOwnKind)
{
    m_Trigger->entries = managed::New<EventTrigger::EntryList>();
    // Adds one entry for each kind from 0 to 16, labeled with its number.
    for (int32_t kind = 0; kind <= 16; ++kind)
        m_Trigger->entries->Add(Entry(static_cast<EventTriggerType>(kind), std::to_string(kind).c_str()));
    Ref<PointerEventData> pointer = managed::New<PointerEventData>();
    Ref<ZelvoEngine::UI::AxisEventData> axis = managed::New<ZelvoEngine::UI::AxisEventData>();
    EventTrigger& t = *m_Trigger;
    // The handlers are called in the numeric order of their kinds: OnPointerEnter is 0,
    // OnPointerClick is 4, OnCancel is 16. Keep that order, since the expected list simply counts
    // upwards.
    t.OnPointerEnter(pointer);
    t.OnPointerExit(pointer);
    t.OnPointerDown(pointer);
    t.OnPointerUp(pointer);
    t.OnPointerClick(pointer);
    t.OnDrag(pointer);
    t.OnDrop(pointer);
    t.OnScroll(pointer);
    t.OnUpdateSelected(pointer);
    t.OnSelect(pointer);
    t.OnDeselect(pointer);
    // OnMove is the one handler here that is given AxisEventData.
    t.OnMove(axis);
    t.OnInitializePotentialDrag(pointer);
    t.OnBeginDrag(pointer);
    t.OnEndDrag(pointer);
    t.OnSubmit(pointer);
    t.OnCancel(pointer);
    std::vector<std::string> expected;
    for (int32_t kind = 0; kind <= 16; ++kind) expected.push_back(std::to_string(kind));
    // A single comparison covers every mistake in forwarding. If OnDrop ran kind 5 instead of 6,
    // the list would read 5, 5, 7 at that point, and a handler that ran nothing would make it too
    // short.
    EXPECT_EQ(m_Calls, expected);
}
}  // namespace
}  // namespace uitest
