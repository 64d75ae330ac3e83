// The pop-ups in the player: the panel base (back key, title, content switch, typed events), the
// closable panel, the pop-up factory finding or making pop-ups from their prefabs, and the message
// pop-up with its pause and its countdown to the stored message date.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/MessageClock.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/MessagePopup.h"
#include "Game/MenusTwo/ClosablePanel.h"
#include "Game/MenusTwo/PopupFactory.h"
#include "Game/MenusTwo/PopupPanel.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Time/DateTime.h"
#include "Platform/Managed/Time/TimeSpan.h"
#include "Runtime/Input/InputManager.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "TestSupport/ManagedExceptions.h"

namespace popupplayertests
{
// Counts the second message the factory sends to pop-ups of kinds 2 and 3.
class SecondActionProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SecondActionProbe, ZelvoEngine::MonoBehaviour)
public:
    // Static, so the count carries over from one test to the next in the same run; SetUp sets it
    // back to zero.
    static int32_t received;
    void ShowSecondAction() { ++received; }
};
int32_t SecondActionProbe::received = 0;
}  // namespace popupplayertests

// The method is registered under its name because the factory reaches it by a message and does not
// know this type. The probe sits on the message prefab beside MessagePopup.
MANAGED_REGISTER(popupplayertests::SecondActionProbe, Game::kGameImage, "", "SecondActionProbe")
{
    MANAGED_STATIC_FIELD(received);
    MANAGED_METHOD(ShowSecondAction);
}

namespace popupplayertests
{
using Game::MessagePopup;
using Game::PopupFactory;
using Game::PopupPanel;
using Game::TimeScaleControl;
using Game::UiEventHub;
using managed::Ref;
using managed::String;

// The time that DateTime reports during these tests, in ticks. It moves when a test adds to it and
// not with the frames, so a countdown shows an exact text however many frames have run.
int64_t g_Ticks = 0;
int64_t TestClock() { return g_Ticks; }

Ref<String> S(const char* text) { return String::FromUtf8(text); }
// Null prints as a marker and not as an empty string, so a comparison with "" fails on null. The
// check on the bare panel's title depends on this.
std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// Builds the scene text for one object with a text mesh. The id is put on the object and not on
// the mesh, so a field that refers to it gets the object, and the tests go on to its TextMesh with
// GetComponent. An empty id leaves the key out altogether.
std::string TextObject(const std::string& name, const std::string& text, const std::string& id = "")
{
    return R"({"name": ")" + name + "\"" + (id.empty() ? "" : R"(, "id": ")" + id + "\"") + R"(, "components": [)" +
           menutest::TextMeshComponents(text, "font") + "]}";
}

// Builds one scene with every panel the tests need, plus two prefabs that the factory loads by
// path. Counters hand out the event handlers, and PressKey drives the panels through the real
// input path.
class PopupPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Midnight at the start of 2030. The countdown test stores 01:02:05 of the same day, which
        // is 3725 seconds ahead of this.
        g_Ticks = managed::DateTime::FromDate(2030, 1, 1).get_Ticks();
        managed::DateTime::SetClock(&TestClock);
        SecondActionProbe::received = 0;
        // The first mesh under Primary gives the title and the one under Secondary has to follow
        // it. Of the two fixed texts, one has a mesh and the other has none, so applying them also
        // covers the entry with nowhere to go. The narrow wrap width would show in the body text
        // if wrapping took place.
        const std::string panelObject = R"({"name": "Panel", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PopupPanel.script"},
                  "PrimaryContent": {"ref": "primary"}, "SecondaryContent": {"ref": "secondary"}, "TextWrapWidth": 4,
                  "Texts": [{"Text": "a long line of words", "Mesh": {"ref": "bodyMesh"}}, {"Text": "nowhere"}]}}],
            "children": [{"name": "Primary", "id": "primary", "children": [)" + TextObject("Title", "Hello") + R"(]},
                         {"name": "Secondary", "id": "secondary", "children": [)" + TextObject("Other", "Other") + R"(]},
                         {"name": "Body", "components": [{"class": "MeshRenderer"},
                             {"class": "TextMesh", "id": "bodyMesh", "fields": {"m_Font": {"ref": "font"}}}]}]})";
        // Has no secondary content and no text mesh at all, which leads to the branches of
        // PopupPanel that must cope with both being absent.
        const std::string bare = R"({"name": "BarePanel", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PopupPanel.script"}, "PrimaryContent": {"ref": "barePrimary"}}}],
            "children": [{"name": "BarePrimary", "id": "barePrimary"}]})";
        // Starts inactive so that it takes no back key meant for another panel, and so that its
        // test can subscribe before it is first enabled.
        const std::string closable = R"({"name": "Closable", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ClosablePanel.script"}, "label": {"ref": "closableLabel"}}}],
            "children": [)" + TextObject("Label", "", "closableLabel") + "]}";
        // The position is chosen to be different on each axis, so a mixed-up coordinate in the
        // factory's placement shows. The object is found by its tag.
        const std::string camera = R"({"name": "Interface Camera", "fields": {"m_Tag": )" +
                                   std::to_string(gametest::TagValue("InterfaceCamera")) +
                                   R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [3, 2, -10]}}, {"class": "Camera"}]})";
        const std::string scene = gametest::ScriptObject("Clock", "TimeScaleControl") + "," +
                                  gametest::ScriptObject("Hub", "UiEventHub") + "," + camera + "," + panelObject + "," + bare + "," +
                                  closable;
        // Find looks up two of the children through PopupFactory::kNamedChild and
        // MessagePopup::kCountdownChildName, so the child names here must stay equal to those
        // constants. The timer is a grandchild, which lets the popup hide the whole countdown
        // group at once.
        const std::string messagePrefab = R"({"name": "MessagePrefab", "id": "messagePrefab", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "MessagePopup.script"},
                  "messageObject": {"ref": "message"}, "timerLabel": {"ref": "timerMesh"}}},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SecondActionProbe.script"}}}],
            "children": [)" + TextObject("Message", "", "message") + R"(,
              {"name": "Countdown", "children": [{"name": "Timer", "components": [{"class": "MeshRenderer"},
                  {"class": "TextMesh", "id": "timerMesh", "fields": {"m_Font": {"ref": "font"}}}]}]},
              {"name": "SecondButton"}]})";
        const std::string infoPrefab = R"({"name": "InfoPrefab", "id": "infoPrefab", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ClosablePanel.script"}, "label": {"ref": "infoLabel"}}}],
            "children": [)" + TextObject("InfoLabel", "", "infoLabel") + "]}";
        // Maps the two resource paths that the factory asks for to the prefab ids above. A prefab
        // that is not listed here could not be found by its path.
        ASSERT_NO_FATAL_FAILURE(Compile(menutest::WithResources(
            gametest::GameDescription({"TimeScaleControl", "UiEventHub", "PopupPanel", "ClosablePanel", "MessagePopup",
                                       "SecondActionProbe"},
                                      scene, {}, menutest::FontAsset("font", 16), messagePrefab + "," + infoPrefab),
            {{PopupFactory::kMessagePopupPath, "messagePrefab"}, {PopupFactory::kInfoPopupPath, "infoPrefab"}})));
        // Opened before Start, so the store is in place when the first behaviour runs. The file
        // lies in the test's own bundle, which keeps stored values apart from those of other runs.
        Game::ProgressStore::OpenStore(S(m_Bundle.File("progress.dat").c_str()));
        ASSERT_NO_FATAL_FAILURE(Start());
        // One frame lets the start code run, such as the panel hiding its secondary content,
        // before a test looks at the result.
        RunFrames(1);
        panel = Find<PopupPanel>("Panel");
        ASSERT_TRUE(panel);
    }
    void TearDown() override
    {
        // Quit comes first, while the clock, the store and the event hubs are still set, because
        // behaviours being shut down may still use them. The log is checked after it, so an
        // exception thrown during shutdown fails the test as well.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        managed::DateTime::SetClock(nullptr);
        // These statics outlive the application. Left as they are, handlers and pause flags of one
        // test would still be there when the next one starts.
        Game::ProgressStore::Store = nullptr;
        Game::TypedEventHub<Game::PauseChanged>::handlers = nullptr;
        UiEventHub::buttonListeners = nullptr;
        UiEventHub::receiverCount = 0;
        TimeScaleControl::paused = TimeScaleControl::suspended = TimeScaleControl::pausedBeforeSuspend = false;
    }
    // A key that goes down in the next frame, then up.
    void PressKey(int32_t key)
    {
        GetInputManager()->SetKeyState(key, true);
        RunFrames(1);
        // The release gets a frame of its own, so a second PressKey with the same key counts as a
        // new press and not as a key still held.
        GetInputManager()->SetKeyState(key, false);
        RunFrames(1);
    }
    // The key is the delegate's identity: two delegates made with the same key count as equal,
    // which is how a remove call with a newly made Counter takes off the earlier one. The delegate
    // keeps the bare pointer, so the count must live as long as the event can be raised.
    static Ref<managed::Delegate<void()>> Counter(int* count, const void* key)
    {
        return managed::Delegate<void()>::FromCallable(key, [count] { ++*count; });
    }

    Ref<PopupPanel> panel;
};

TEST_F(PopupPlayerTest, TheBackKeyHidesAShownPanelOnceAndOtherCodesDoNot)
{
    // The other panel took the keys last; without it this one has them.
    Find<PopupPanel>("BarePanel")->get_gameObject()->SetActive(false);
    int hidden = 0, shown = 0;
    panel->add_Hidden(Counter(&hidden, &hidden));
    panel->add_Shown(Counter(&shown, &shown));
    panel->Show();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(panel->IsShown);
    // The codes on either side of 27, sent straight to the handler without the input system, show
    // that the panel compares for the exact key.
    panel->OnUiEvent(26);
    panel->OnUiEvent(28);
    EXPECT_TRUE(panel->IsShown);
    EXPECT_TRUE(panel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(hidden, 0);

    // This time the key goes through the input manager, so the whole path from a key press to the
    // panel is covered.
    PressKey(27);
    EXPECT_FALSE(panel->IsShown);
    EXPECT_FALSE(panel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(hidden, 1);
    PressKey(27);
    EXPECT_EQ(hidden, 1) << "a hidden panel hears no keys";
}

TEST_F(PopupPlayerTest, TheTitleAndTheContentSwitch)
{
    EXPECT_EQ(Utf8(panel->get_Title()), "Hello") << "the first text mesh of the primary content";
    // One call has to reach both title meshes, including the one in the content that is hidden at
    // this moment. Otherwise the old title would come back with the next switch.
    panel->set_Title(S("Changed"));
    EXPECT_EQ(Utf8(panel->TitleMesh->get_text()), "Changed");
    EXPECT_EQ(Utf8(panel->SecondaryTitleMesh->get_text()), "Changed");
    EXPECT_TRUE(panel->PrimaryContent->get_activeSelf());
    EXPECT_FALSE(panel->SecondaryContent->get_activeSelf()) << "hidden at start";
    panel->SetState(false);
    EXPECT_FALSE(panel->PrimaryContent->get_activeSelf());
    EXPECT_TRUE(panel->SecondaryContent->get_activeSelf());

    // The condition decides on enabling.
    bool condition = true;
    panel->set_StateCondition(PopupPanel::Condition::FromCallable(&condition, [&condition] { return condition; }));
    // Setting the condition is not expected to switch anything by itself. Going inactive and
    // active again makes the panel ask it, and the answer true undoes the SetState(false) above.
    panel->get_gameObject()->SetActive(false);
    panel->get_gameObject()->SetActive(true);
    EXPECT_TRUE(panel->PrimaryContent->get_activeSelf());

    Ref<PopupPanel> bare = Find<PopupPanel>("BarePanel");
    EXPECT_EQ(Utf8(bare->get_Title()), "") << "empty, not null, without a title mesh";
    bare->set_Title(S("ignored"));
    // With nothing to show instead, hiding the primary content would leave an empty panel, so the
    // request has no effect.
    bare->SetState(false);
    EXPECT_TRUE(bare->PrimaryContent->get_activeSelf()) << "only the primary content: no switch";
}

TEST_F(PopupPlayerTest, EventsTakeOnlyHandlersOfTheirTypeAndDisablingFromOutsideClearsShown)
{
    using WrongHandler = managed::Delegate<void(int32_t)>;
    Ref<WrongHandler> wrong = WrongHandler::FromCallable(&panel, [](int32_t) {});
    // The handler parameter is loosely typed, so the compiler accepts a delegate with another
    // signature and the check happens in the call. It must fail before anything is stored, which
    // the null Hidden field below confirms.
    EXPECT_MANAGED_THROW(panel->add_Hidden(wrong), managed::InvalidCastException);
    EXPECT_MANAGED_THROW(panel->add_Activated(wrong), managed::InvalidCastException);
    EXPECT_TRUE(panel->Hidden.IsNull());

    int first = 0, second = 0;
    panel->add_Activated(Counter(&first, &first));
    panel->set_Activated(Counter(&second, &second));
    panel->RaiseActivated();
    EXPECT_EQ(first, 0) << "replaced outright";
    EXPECT_EQ(second, 1);
    // A new delegate with the same key and not the stored one, so this also checks that removal
    // goes by equality.
    panel->remove_Activated(Counter(&second, &second));
    panel->RaiseActivated();
    EXPECT_EQ(second, 1);

    panel->Show();
    // Switches the object off without the panel's own Hide. Disabling has to clear IsShown, or the
    // flag would claim a visible panel.
    panel->get_transform()->get_gameObject()->SetActive(false);
    EXPECT_FALSE(panel->IsShown) << "disabled without Hide";
}

TEST_F(PopupPlayerTest, FixedTextsReachTheirMeshesAndUnlabelledOnesAreNotWrapped)
{
    // The second entry has no mesh. It must be passed over without an exception.
    panel->ApplyTexts();
    Ref<ZelvoEngine::TextMesh> body = managed::Cast<ZelvoEngine::TextMesh>(panel->Texts->operator[](0).Mesh);
    EXPECT_EQ(Utf8(body->get_text()), "a long line of words") << "no label: not re-wrapped";
}

TEST_F(PopupPlayerTest, TheClosablePanelClosesOnTheBackKeyAndRaisesClosedOncePerPress)
{
    Ref<Game::ClosablePanel> closable = Find<Game::ClosablePanel>("Closable");
    ASSERT_TRUE(closable);
    int closed = 0;
    closable->add_Closed(Counter(&closed, &closed));
    closable->get_gameObject()->SetActive(true);
    closable->SetText(S("Bye"));
    EXPECT_EQ(Utf8(closable->label->GetComponent<ZelvoEngine::TextMesh>()->get_text()), "Bye");
    PressKey(13);
    EXPECT_EQ(closed, 0);
    PressKey(27);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(closable->get_gameObject()->get_activeSelf());
    // Closing deactivates the object and leaves its subscribers in place, so a panel that is shown
    // again reports its next closing to the same handler.
    closable->get_gameObject()->SetActive(true);
    PressKey(27);
    EXPECT_EQ(closed, 2);

    closable->remove_Closed(Counter(&closed, &closed));
    closable->get_gameObject()->SetActive(true);
    PressKey(27);
    EXPECT_FALSE(closable->get_gameObject()->get_activeSelf()) << "closes silently without subscribers";
    EXPECT_EQ(closed, 2);
}

TEST_F(PopupPlayerTest, TheFactoryMakesAPopupOncePerNameInFrontOfTheCamera)
{
    int closed = 0;
    Ref<ZelvoEngine::GameObject> info = PopupFactory::ShowInfoPopup(S("Info"), S("Read me"), Counter(&closed, &closed));
    ASSERT_TRUE(info);
    const ZelvoEngine::Vector3 position = info->get_transform()->get_position();
    // The camera stands at (3, 2, -10) without rotation and so looks along positive z: x and y
    // carry over and z becomes -10 + 1.5 = -8.5.
    EXPECT_EQ(position.x, 3.0f);
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.z, -8.5f) << "1.5 in front of the interface camera";
    EXPECT_EQ(Utf8(info->GetComponent<Game::ClosablePanel>()->label->GetComponent<ZelvoEngine::TextMesh>()->get_text()), "Read me");
    // The name decides whether a popup is found or made. A found one is returned as it stands, so
    // the new text is dropped, as the check on the label shows.
    EXPECT_EQ(PopupFactory::ShowInfoPopup(S("Info"), S("Other"), nullptr).Get(), info.Get());
    EXPECT_EQ(CountObjectsNamed("Info"), 1);
    EXPECT_EQ(Utf8(info->GetComponent<Game::ClosablePanel>()->label->GetComponent<ZelvoEngine::TextMesh>()->get_text()), "Read me");

    // Kind 1: no second message, the named child kept; kind 3 on the same name hides it first.
    int confirmed = 0;
    // The address after closed serves just as a key and is not read through. It makes this
    // delegate differ from the first one while both count in the same variable.
    Ref<ZelvoEngine::GameObject> message = PopupFactory::ShowMessagePopup(1, S("Message"), S("Hi"), Counter(&closed, &closed + 1),
                                                                          Counter(&confirmed, &confirmed));
    ASSERT_TRUE(message);
    EXPECT_EQ(SecondActionProbe::received, 0);
    Ref<ZelvoEngine::Transform> named = message->get_transform()->Find(S(PopupFactory::kNamedChild));
    EXPECT_TRUE(named->get_gameObject()->get_activeSelf());
    EXPECT_EQ(PopupFactory::ShowMessagePopup(3, S("Message"), S("Other"), nullptr, nullptr).Get(), message.Get());
    EXPECT_EQ(SecondActionProbe::received, 1);
    EXPECT_FALSE(named->get_gameObject()->get_activeSelf());
    // Kind 2 sends the second message too, so the probe counts again on the same object.
    PopupFactory::ShowMessagePopup(2, S("Message"), S("Other"), nullptr, nullptr);
    EXPECT_EQ(SecondActionProbe::received, 2);

    // The two later requests passed null handlers. The confirm still reaches the handler of the
    // request that made the popup, so a repeated request neither replaces nor clears it.
    message->GetComponent<MessagePopup>()->OnConfirmPressed();
    EXPECT_EQ(confirmed, 1) << "the callbacks of the first request";
}

TEST_F(PopupPlayerTest, TheMessagePopupPausesWhileShownAndGivesBackThePauseItFound)
{
    Ref<ZelvoEngine::GameObject> popup = PopupFactory::ShowMessagePopup(1, S("Message"), S("Hello"), nullptr, nullptr);
    // The pause is checked after a frame, when the popup's start code has had its turn.
    RunFrames(1);
    EXPECT_TRUE(TimeScaleControl::IsPaused());
    EXPECT_EQ(ZelvoEngine::Time::get_timeScale(), 0.0f);
    Ref<MessagePopup> messages = popup->GetComponent<MessagePopup>();
    EXPECT_EQ(Utf8(messages->messageObject->GetComponent<ZelvoEngine::TextMesh>()->get_text()), "Hello");
    PressKey(27);
    EXPECT_FALSE(popup->get_activeSelf());
    EXPECT_FALSE(TimeScaleControl::IsPaused());
    EXPECT_EQ(ZelvoEngine::Time::get_timeScale(), 1.0f);

    // Over a paused game (a pause menu), closing leaves the game paused.
    TimeScaleControl::SetPaused(true);
    popup->SetActive(true);
    RunFrames(1);
    messages->Close();
    EXPECT_TRUE(TimeScaleControl::IsPaused());
    EXPECT_EQ(ZelvoEngine::Time::get_timeScale(), 0.0f);
}

TEST_F(PopupPlayerTest, WithoutAStoredMessageTheTimerStaysHidden)
{
    Ref<ZelvoEngine::GameObject> popup = PopupFactory::ShowMessagePopup(1, S("Message"), S("Hello"), nullptr, nullptr);
    RunFrames(2);
    Ref<MessagePopup> messages = popup->GetComponent<MessagePopup>();
    EXPECT_FALSE(messages->hasTimer);
    EXPECT_FALSE(messages->timerLabel->get_renderer()->get_enabled());
    EXPECT_EQ(Utf8(messages->timerLabel->get_text()), "") << "no countdown ran";
    // 3725 = 1 * 3600 + 2 * 60 + 5. In the next case 90061 = 25 * 3600 + 1 * 60 + 1, and the hours
    // run past 24 without turning into days.
    EXPECT_EQ(MessagePopup::FormatCountdown(3725), "1 h 2 min 5 s");
    EXPECT_EQ(MessagePopup::FormatCountdown(90061), "25 h 1 min 1 s") << "whole hours, days included";
}

TEST_F(PopupPlayerTest, AfterTheCountdownEscapeNoLongerClosesButTheButtonsStillDo)
{
    // Stored before the popup is made, so the date is there when the popup first looks for one.
    // Without it the timer stays hidden, as in the test before.
    Game::ProgressStore::SetString(S(Game::MessageClock::kStoredMessageKey), S("2030-01-01T01:02:05Z"), Game::ProgressStore::LocalStore);
    int closed = 0, confirmed = 0;
    Ref<ZelvoEngine::GameObject> popup =
        PopupFactory::ShowMessagePopup(1, S("Message"), S("Wait"), Counter(&closed, &closed), Counter(&confirmed, &confirmed));
    RunFrames(2);
    Ref<MessagePopup> messages = popup->GetComponent<MessagePopup>();
    EXPECT_TRUE(messages->hasTimer);
    EXPECT_TRUE(messages->timerLabel->get_renderer()->get_enabled());
    EXPECT_EQ(Utf8(messages->timerLabel->get_text()), "1 h 2 min 5 s");

    // The clock jumps to 02:00:00, past the stored 01:02:05. The popup has paused the game, so the
    // countdown must follow the date and not the scaled game time.
    g_Ticks += managed::TimeSpan::TicksPerHour * 2;
    RunFrames(1);
    EXPECT_TRUE(messages->expired);
    EXPECT_FALSE(messages->timerLabel->get_renderer()->get_enabled());
    EXPECT_FALSE(popup->get_transform()->Find(S(MessagePopup::kCountdownChildName))->get_gameObject()->get_activeSelf());
    // The final text is checked a frame after the expiry, which leaves the popup time to change
    // its message.
    RunFrames(1);
    EXPECT_EQ(Utf8(messages->messageObject->GetComponent<ZelvoEngine::TextMesh>()->get_text()), MessagePopup::kFinalText);

    PressKey(27);
    EXPECT_TRUE(popup->get_activeSelf()) << "Escape is ignored once expired";
    EXPECT_EQ(closed, 0);
    // Confirming closes the popup and raises just its own event: closed is still 0 here and
    // reaches 1 with the Close call below, which in turn leaves confirmed at 1.
    messages->OnConfirmPressed();
    EXPECT_FALSE(popup->get_activeSelf());
    EXPECT_EQ(confirmed, 1);
    popup->SetActive(true);
    messages->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(confirmed, 1);
}
}  // namespace popupplayertests
