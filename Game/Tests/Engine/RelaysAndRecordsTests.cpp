// The message relays (a flag message is the fixed text exactly; events without listeners run only
// their empty handler) and the JSON entry records (a list fails whole; the second optional key wins).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Services/FourTextRecord.h"
#include "Game/Services/NativeEventRelay.h"
#include "Game/Services/SixTextRecord.h"
#include "Game/Services/TextMessageRelay.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/Json/JsonObjects.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/ManagedExceptions.h"

namespace relaysandrecordstests
{
using Game::NativeEventRelay;
using managed::Ref;
using managed::String;

// Sends text messages to relay components and parses JSON lists into records, then compares what
// listeners heard and what the record fields hold. The relay events are static and outlive a test,
// so RelayTest resets them on both sides of each test, while the host object and its relay are
// made anew. The record tests turn JSON text into managed objects with Decoded and hand the list
// to ParseList, which either returns the records or throws.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Callers pass a JSON array at the top level, because the result is cast to a list. A syntax error
// is reported with the text itself but does not stop the test.
Ref<Game::DecodedList> Decoded(const std::string& json)
{
    managed::JsonValue value;
    managed::JsonError error;
    EXPECT_TRUE(managed::ParseJson(json, value, error)) << json;
    return managed::As<Game::DecodedList>(managed::JsonToObjects(value));
}

class RelayTest : public ::testing::Test
{
protected:
    // The script classes must be known before AddComponent can make a NativeEventRelay, and the
    // reset drops handlers that an earlier user of the static events may have left.
    RelayTest()
    {
        gametest::StartGameScripts();
        NativeEventRelay::ResetEvents();
        m_Host = ZelvoEngine::GameObject::Create(S("Relay"));
        m_Relay = m_Host->AddComponent<NativeEventRelay>();
    }
    // Listeners in these tests capture local vectors by reference, so a handler left in a static
    // event would write to a dead vector on the next message.
    ~RelayTest() override
    {
        NativeEventRelay::ResetEvents();
        Game::TextMessageRelay::TextReceived = nullptr;
        ZelvoEngine::Object::DestroyImmediate(m_Host.Get());
    }
    Ref<ZelvoEngine::GameObject> m_Host;
    Ref<NativeEventRelay> m_Relay;
};

TEST_F(RelayTest, AFlagIsTheFixedTextExactly)
{
    std::vector<bool> heard;
    // The address is handed over as the handler's key; being static, it stays valid after the test
    // body returns.
    static const int kKey = 0;
    NativeEventRelay::add_FlagReceived(NativeEventRelay::FlagHandler::FromCallable(&kKey, [&heard](bool flag) { heard.push_back(flag); }));
    for (const char* text : {"true", "True", "TRUE", "false", " true", ""})
        m_Relay->OnFlagMessage(S(text));
    // Null counts as a false flag and still raises the event: six texts and this call give seven
    // entries, with true only for the exact lower-case "true" without the leading space.
    m_Relay->OnFlagMessage(nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, false, false, false, false}));
}

TEST_F(RelayTest, EventsWithoutListenersRunOnlyTheirEmptyHandlers)
{
    // After a reset the event holds the shared empty handler, not null, so the pointers match. The
    // index counts from zero: 2 belongs to the third text event.
    EXPECT_EQ(NativeEventRelay::FlagReceived.Get(), NativeEventRelay::EmptyFlagHandler().Get());
    EXPECT_EQ(NativeEventRelay::ThirdTextReceived.Get(), NativeEventRelay::EmptyTextHandler(2).Get());
    EXPECT_NO_THROW(m_Relay->OnFlagMessage(S("true")));
    EXPECT_NO_THROW(m_Relay->OnFirstTextMessage(S("a")));
    EXPECT_NO_THROW(m_Relay->OnSecondTextMessage(S("b")));
    EXPECT_NO_THROW(m_Relay->OnThirdTextMessage(S("c")));

    std::vector<std::string> heard;
    static const int kKey = 0;
    // The handler is kept in a variable because the same object has to be passed to the remove
    // call later.
    Ref<NativeEventRelay::TextHandler> listener =
        NativeEventRelay::TextHandler::FromCallable(&kKey, [&heard](Ref<String> text) { heard.push_back(text->ToUtf8()); });
    NativeEventRelay::add_SecondTextReceived(listener);
    m_Relay->OnSecondTextMessage(S("one"));
    // Both second-text methods raise the same event, while the first-text message goes to another
    // one. With "gone" sent after the removal, just "one" and "two" are heard.
    m_Relay->OnSecondTextMessageAgain(S("two"));
    m_Relay->OnFirstTextMessage(S("elsewhere"));
    NativeEventRelay::remove_SecondTextReceived(listener);
    m_Relay->OnSecondTextMessage(S("gone"));
    EXPECT_EQ(heard, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(NativeEventRelay::SecondTextReceived) << "the empty handler stays";
}

TEST_F(RelayTest, TheTextRelayRaisesOnlyWithListeners)
{
    Ref<Game::TextMessageRelay> relay = m_Host->AddComponent<Game::TextMessageRelay>();
    // No listener has been added yet, so the relay has to return quietly here.
    EXPECT_NO_THROW(relay->OnTextMessage(S("nobody")));
    std::vector<std::string> heard;
    static const int kKey = 0;
    Game::TextMessageRelay::add_TextReceived(
        Game::TextMessageHandler::FromCallable(&kKey, [&heard](Ref<String> text) { heard.push_back(text->ToUtf8()); }));
    relay->OnTextMessage(S("hello"));
    EXPECT_EQ(heard, std::vector<std::string>{"hello"});
}

class RecordsTest : public ::testing::Test
{
protected:
    RecordsTest() { gametest::StartGameScripts(); }
};

TEST_F(RecordsTest, SixTextRecordsKeepEveryValueAsText)
{
    Ref<managed::List<Ref<Game::SixTextRecord>>> records = Game::SixTextRecord::ParseList(
        Decoded(R"([{"id":7,"name":"Rocket","text":"Fly","link":"https://a.example","image":"i.png","date":1.5}])"));
    ASSERT_EQ(records->get_Count(), 1);
    Ref<Game::SixTextRecord> record = records->get_Item(0);
    // Numbers arrive as text: 7 becomes "7" and 1.5 becomes "1.5". A holds the id, B the name and
    // F the date.
    EXPECT_EQ(record->A->ToUtf8(), "7");
    EXPECT_EQ(record->B->ToUtf8(), "Rocket");
    EXPECT_EQ(record->F->ToUtf8(), "1.5");
    EXPECT_EQ(record->ToString()->ToUtf8(), "Entry Rocket (https://a.example, Fly, 1.5) #7");
}

TEST_F(RecordsTest, AListFailsWholeOnAMissingKeyOrAnElementThatIsNoObject)
{
    // This complete element stands first in both lists, so the exceptions show that a good record
    // before the bad one does not save the list.
    const std::string good = R"({"id":"1","name":"n","text":"t","link":"l","image":"i","date":"d"})";
    EXPECT_MANAGED_THROW(Game::SixTextRecord::ParseList(Decoded("[" + good + R"(,{"id":"2","name":"n"}])")),
                         managed::NullReferenceException);
    // A key that is present with a null value fails in the same way as a missing key.
    EXPECT_MANAGED_THROW(Game::SixTextRecord::ParseList(Decoded("[" + good + R"(,{"id":null,"name":"n","text":"t","link":"l","image":"i","date":"d"}])")),
                         managed::NullReferenceException);
    EXPECT_MANAGED_THROW(Game::FourTextRecord::ParseList(Decoded(R"([{"id":"1","name":"n","text":"t"}, 5])")),
                         managed::InvalidCastException);
    // A null list throws too; it is not read as an empty one.
    EXPECT_MANAGED_THROW(Game::FourTextRecord::ParseList(nullptr), managed::NullReferenceException);
}

TEST_F(RecordsTest, FourTextRecordsTakeTheSecondOptionalKeyOverTheFirst)
{
    // The three elements cover both optional keys, "link" alone and neither, which gives D the
    // values "second", "only" and null.
    Ref<managed::List<Ref<Game::FourTextRecord>>> records = Game::FourTextRecord::ParseList(Decoded(
        R"([{"id":"1","name":"a","text":"x","link":"first","url":"second"},{"id":"2","name":"b","text":"y","link":"only"},{"id":"3","name":"c","text":"z"}])"));
    ASSERT_EQ(records->get_Count(), 3);
    EXPECT_EQ(records->get_Item(0)->D->ToUtf8(), "second");
    EXPECT_EQ(records->get_Item(1)->D->ToUtf8(), "only");
    EXPECT_FALSE(records->get_Item(2)->D);
    // The first element has both optional keys, yet E stays null: the "link" value that lost is
    // not kept there.
    EXPECT_FALSE(records->get_Item(0)->E);
    EXPECT_EQ(records->get_Item(0)->ToString()->ToUtf8(), "Entry a (x) #1");
}
}  // namespace relaysandrecordstests
