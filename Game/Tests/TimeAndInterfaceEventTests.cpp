// The pause through the time scale with its real-time clocks, and the interface event hub with its
// receivers and the keys it dispatches each frame.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Runtime/Input/InputManager.h"
#include "ScriptApi/Core/Time.h"
#include "TestSupport/ManagedExceptions.h"

namespace timeandinterfacetests
{
using Game::TimeScaleControl;
using Game::UiEventHub;
using managed::Ref;

// The log lives for the whole process and is shared by both dialogs and Record. SetUp empties it,
// and a test that compares exact contents empties it again before each new step.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// A dialog that listens to the button slot while it is open.
class KeyDialog : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(KeyDialog, ZelvoEngine::MonoBehaviour)
public:
    // The object's name goes in front of the key, so "Dialog A:27" and "Dialog B:27" tell apart
    // two dialogs of the same class.
    void OnButton(int32_t key) { Heard().push_back(get_gameObject()->get_name()->ToUtf8() + ":" + std::to_string(key)); }
    // The handler is bound to this dialog. The receiver test depends on that: it registers the
    // dialog itself and expects just the handler bound to it to run.
    Ref<UiEventHub::KeyHandler> Handler() { return UiEventHub::KeyHandler::FromMethod(Ref<KeyDialog>(this), &KeyDialog::OnButton); }
};

class TimeAndInterfaceTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        Heard().clear();
        // A fatal assertion returns only from the function it stands in. The wrapper also ends
        // SetUp, so the scene isn't started after a failed compile.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"TimeScaleControl", "UiEventHub", "KeyDialog"},
            gametest::ScriptObject("Clock", "TimeScaleControl") + "," + gametest::ScriptObject("Hub", "UiEventHub") + "," +
                gametest::ScriptObject("Dialog A", "KeyDialog") + "," + gametest::ScriptObject("Dialog B", "KeyDialog"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        // These handler lists are static and outlive the scene. Some handlers capture locals of a
        // test by reference, such as announced and received, so a list kept for the next test
        // would call into a dead stack frame.
        Game::TypedEventHub<Game::PauseChanged>::handlers = nullptr;
        UiEventHub::inputListeners = nullptr;
        UiEventHub::buttonListeners = nullptr;
        UiEventHub::secondaryListeners = nullptr;
        UiEventHub::menuListeners = nullptr;
        // The receiver test ends with this count at -1, which would otherwise carry over into the
        // next test.
        UiEventHub::receiverCount = 0;
        TimeScaleControl::paused = TimeScaleControl::suspended = TimeScaleControl::pausedBeforeSuspend = false;
    }
    static void Record(const char* slot, int32_t key) { Heard().push_back(std::string(slot) + ":" + std::to_string(key)); }
    // A key that goes down in the next frame.
    void PressKey(int32_t key)
    {
        GetInputManager()->SetKeyState(key, true);
        RunFrames(1);
        // The release gets no frame of its own. Two presses of key 27 in a row, as in the receiver
        // test, still have to count as two.
        GetInputManager()->SetKeyState(key, false);
    }
};

// FromCallable receives the addresses of these constants, not their values. They are separate
// objects, so the addresses differ although the numbers are equal; using one address for two
// handlers is how a test adds the same handler twice.
const int kInputKey = 0, kButtonKey = 0, kSecondaryKey = 0, kSecondButtonKey = 0, kPauseKey = 0;
}  // namespace timeandinterfacetests

using namespace timeandinterfacetests;

// The name here has to match the one that SetUp lists and that its scene objects refer to.
MANAGED_REGISTER(timeandinterfacetests::KeyDialog, Game::kGameImage, "", "KeyDialog") { MANAGED_METHOD(OnButton); }

TEST_F(TimeAndInterfaceTest, SetPausedSetsTheTimeScaleAndAnnouncesEveryCall)
{
    std::vector<bool> announced;
    Game::TypedEventHub<Game::PauseChanged>::AddListener(Game::TypedEventHub<Game::PauseChanged>::Handler::FromCallable(
        &kPauseKey, [&](Game::PauseChanged change) { announced.push_back(change.paused); }));
    TimeScaleControl::SetPaused(true);
    TimeScaleControl::SetPaused(true);
    EXPECT_EQ(ZelvoEngine::Time::get_timeScale(), 0.0f);
    EXPECT_EQ(announced, (std::vector<bool>{true, true})) << "also when nothing changes";

    // The player's own pause survives a suspension; a second suspend does not overwrite it.
    Ref<TimeScaleControl> control = Find<TimeScaleControl>("Clock");
    // The pause is on at this point, so true is what the suspension has to remember. The next line
    // switches the pause off while suspended; if the second suspend message saved the state again,
    // it would save false and the resume would leave the game running.
    control->OnSuspendMessage(managed::String::FromUtf8(TimeScaleControl::kSuspendMessage));
    TimeScaleControl::SetPaused(false);
    control->OnSuspendMessage(managed::String::FromUtf8(TimeScaleControl::kSuspendMessage));
    control->OnSuspendMessage(managed::String::FromUtf8(TimeScaleControl::kResumeMessage));
    EXPECT_TRUE(TimeScaleControl::IsPaused());
    EXPECT_EQ(ZelvoEngine::Time::get_timeScale(), 0.0f);

    // Suspended while playing: paused while suspended, playing after.
    TimeScaleControl::SetPaused(false);
    control->OnSuspendMessage(managed::String::FromUtf8(TimeScaleControl::kSuspendMessage));
    EXPECT_TRUE(TimeScaleControl::IsPaused());
    // An unknown text must count neither as a suspend nor as a resume, so the pause stays as it
    // was.
    control->OnSuspendMessage(managed::String::FromUtf8("something else"));
    EXPECT_TRUE(TimeScaleControl::IsPaused());
    control->OnSuspendMessage(managed::String::FromUtf8(TimeScaleControl::kResumeMessage));
    EXPECT_FALSE(TimeScaleControl::IsPaused());
    EXPECT_EQ(ZelvoEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(TimeAndInterfaceTest, TheRealTimeClocksRunWhilePausedAndClampAStallToOneSecond)
{
    TimeScaleControl::SetPaused(true);
    RunFrames(2);
    EXPECT_NEAR(TimeScaleControl::GetRealDeltaTime(), 1.0f / 60.0f, 1e-4f) << "the real frame delta while paused";
    EXPECT_EQ(TimeScaleControl::DeltaTime(), 0.0f) << "scaled time stands";
    // The next frame sees the whole five seconds at once, which takes its real delta over the
    // limit.
    Stall(5.0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(TimeScaleControl::frameRealDelta, 1.0f) << "a 5 s stall counts as 1 s";

    // The step clock stood while no fixed step ran; its first step after the pause counts 1 s.
    TimeScaleControl::SetPaused(false);
    // The test doesn't know which frame holds the first fixed step, so it keeps the largest delta
    // of three frames. The clock stood for more than 5 s, and the clamp makes that 1.
    float longestStep = 0;
    for (int frame = 0; frame < 3; ++frame)
    {
        RunFrames(1);
        longestStep = std::max(longestStep, TimeScaleControl::stepRealDelta);
    }
    EXPECT_FLOAT_EQ(longestStep, 1.0f);
    // Fixed steps and frames don't line up, hence the wide tolerance: about 0.007 to 0.027 s
    // passes.
    EXPECT_NEAR(TimeScaleControl::stepRealDelta, 1.0f / 60.0f, 0.01f) << "then the real step delta again";
}

TEST_F(TimeAndInterfaceTest, WithoutReceiversEveryHandlerRunsAndWithThemOnlyTheTopOnes)
{
    Ref<KeyDialog> a = Find<KeyDialog>("Dialog A");
    Ref<KeyDialog> b = Find<KeyDialog>("Dialog B");
    UiEventHub::AddInputListener(UiEventHub::KeyHandler::FromCallable(&kInputKey, [](int32_t key) { Record("input", key); }));
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromCallable(&kButtonKey, [](int32_t key) { Record("button", key); }));
    UiEventHub::AddButtonListener(a->Handler());
    UiEventHub::AddButtonListener(b->Handler());
    UiEventHub::AddSecondaryListener(
        UiEventHub::KeyHandler::FromCallable(&kSecondaryKey, [](int32_t key) { Record("secondary", key); }));

    PressKey(27);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"input:27", "button:27", "Dialog A:27", "Dialog B:27", "secondary:27"}))
        << "every handler in order, the slots in the hub's order";

    Heard().clear();
    Ref<UiEventHub> hub = UiEventHub::get_Instance();
    // The dialog registered last is on top. While there is a receiver, the plain callables in the
    // input, button and secondary slots stay silent too, as they belong to no dialog.
    hub->RegisterReceiver(a);
    hub->RegisterReceiver(b);
    PressKey(27);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Dialog B:27"})) << "the top receiver's handler alone";
    // Removing the top receiver hands the keys back to the one registered before it.
    hub->UnregisterReceiver(b);
    Heard().clear();
    PressKey(13);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Dialog A:13"}));

    // A handler added twice runs twice; the float slot goes the same way.
    hub->UnregisterReceiver(a);
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromCallable(&kSecondButtonKey, [](int32_t key) { Record("twice", key); }));
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromCallable(&kSecondButtonKey, [](int32_t key) { Record("twice", key); }));
    Heard().clear();
    // A direct dispatch needs no frame or key state. The other button handlers also write to the
    // log, so the check counts the matching entries instead of comparing the whole list.
    UiEventHub::Dispatch(UiEventHub::buttonListeners, 276);
    EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "twice:276"), 2);
    float received = 0;
    UiEventHub::AddMenuListener(UiEventHub::ValueHandler::FromCallable(&received, [&](float value) { received = value; }));
    UiEventHub::Dispatch(UiEventHub::menuListeners, 0.5f);
    EXPECT_EQ(received, 0.5f);

    // Unbalanced unregistering drives the count below zero; dispatching goes on as unblocked.
    hub->UnregisterReceiver(a);
    EXPECT_EQ(UiEventHub::receiverCount, -1);
    EXPECT_MANAGED_THROW(hub->IsTopReceiver(a), managed::ArgumentOutOfRangeException);
    Heard().clear();
    PressKey(275);
    EXPECT_EQ(Heard().front(), "input:275");
}
