// The video channel panel in the player: the channel's states as the launcher passes them on, the
// back key, Closed and the pause the channel's opening takes and its leaving gives back.
#include <gtest/gtest.h>

#include "Game/MenusTwo/ChannelPanel.h"
#include "Game/Services/ChannelLauncher.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Transform.h"

namespace channelpanelplayertests
{
using Game::ChannelPanel;
using Game::TimeScaleControl;
using managed::Ref;
namespace ze = ZelvoEngine;

// Opens the channel panel, feeds it launcher states by hand and checks what is shown, how often
// Closed is raised and whether the game is paused. No real channel runs: RaiseState plays the
// launcher's part, and the open panel reacts to it through the launcher's static stateChanged.
// SetUp builds the child objects the panel switches on and off and counts Closed in `closed`. The
// pause flag and the launcher's handlers are static, so TearDown clears both.
class ChannelPanelPlayerTest : public gametest::GamePlayerTest
{
protected:
    // The scene itself is empty. The panel is made by the helper and its fields are filled in by
    // hand, which has to be done before a test calls Open on it.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"ChannelPanel"}, "")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        panel = gametest::InactiveManager<ChannelPanel>("Channel");
        Ref<ze::GameObject> root = panel->get_gameObject();
        panel->WaitingContent = Part(root, "Waiting");
        panel->FallbackContent = Part(root, "Fallback");
        panel->BackButton = Part(root, "Back");
        panel->InputBlocker = Part(root, "Blocker")->AddComponent<Game::UiWidget>();
        // The handler counts calls and does not just note one, so that a Closed raised twice for
        // one leaving is noticed.
        panel->add_Closed(Game::ChannelPanelClosedHandler::FromCallable("closed", [this]() { ++closed; }));
    }
    // Quits first, so that exceptions logged while the application shuts down are counted too. The
    // statics are reset after that; a panel left open by a failed test would otherwise keep
    // hearing the states of the next one.
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        TimeScaleControl::SetPaused(false);
        Game::ChannelLauncher::stateChanged = nullptr;
    }
    // Parts are parented to the panel's root and referred to by the panel's fields; their names
    // serve the reader.
    static Ref<ze::GameObject> Part(const Ref<ze::GameObject>& root, const char* name)
    {
        Ref<ze::GameObject> child = ze::GameObject::Create(managed::String::FromUtf8(name));
        child->get_transform()->SetParent(root->get_transform());
        return child;
    }
    // Tells whether the panel's object is active; not to be mixed up with panel->Open, which opens
    // it.
    bool Open() { return panel->get_gameObject()->get_activeSelf(); }

    Ref<ChannelPanel> panel;
    int closed = 0;
};
}  // namespace channelpanelplayertests

using namespace channelpanelplayertests;

// Follows a whole visit: waiting board, channel up, back key and Close without effect, channel
// left. While the channel is up, its leaving is the one thing that closes the panel, so that the
// pause and the input block are not dropped behind a channel still on screen.
TEST_F(ChannelPanelPlayerTest, TheBackKeyWhileTheChannelIsUpLeavesItOpenAndLeavingItClosesOnce)
{
    panel->Open(true, managed::String::FromUtf8("cartoons"));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(panel->WaitingContent->get_activeSelf());
    EXPECT_FALSE(panel->FallbackContent->get_activeSelf());
    Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelUp);
    EXPECT_FALSE(panel->WaitingContent->get_activeSelf()) << "the waiting board goes before the page fades in";
    EXPECT_FALSE(panel->BackButton->get_activeSelf()) << "and its Back";
    EXPECT_TRUE(TimeScaleControl::IsPaused());
    EXPECT_TRUE(panel->ChannelShown);
    // The blocker holds presses back just as long as the channel is up; the flag is checked again
    // after the channel is left.
    EXPECT_TRUE(panel->InputBlocker->suppressPressChain);
    panel->OnUiEvent(ChannelPanel::kBackCode);
    panel->Close();
    EXPECT_TRUE(Open()) << "the channel is up";
    EXPECT_EQ(closed, 0);
    Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelLeft);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(TimeScaleControl::IsPaused()) << "the pause the channel took is released";
    EXPECT_FALSE(panel->InputBlocker->suppressPressChain);
    // The same state a second time: the closed panel has stopped listening, so the count stays at
    // 1. Were it still subscribed, a later opening would handle each state twice.
    Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelLeft);
    EXPECT_EQ(closed, 1) << "a closed panel hears no more states";
}

// The channel may be left before it ever came up, and that must close the panel as well. Close
// itself does not check whether the panel is already closed, so calling it again raises Closed
// again and the count goes to 2; callers must not take Closed as proof that the panel was open.
TEST_F(ChannelPanelPlayerTest, LeavingWithoutOpeningClosesOnceAndASecondCloseRaisesClosedAgain)
{
    panel->Open(false, managed::String::FromUtf8("cartoons"));
    Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelLeft);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
    panel->Close();
    EXPECT_EQ(closed, 2);
}

// After a failure the channel is not up, so the back key that is ignored in the test with the
// channel up closes the panel here.
TEST_F(ChannelPanelPlayerTest, AFailedChannelShowsTheFallbackAndTheBackKeyClosesIt)
{
    panel->Open(false, managed::String::FromUtf8("cartoons"));
    Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelFailed);
    EXPECT_FALSE(panel->WaitingContent->get_activeSelf());
    EXPECT_TRUE(panel->FallbackContent->get_activeSelf());
    EXPECT_TRUE(panel->BackButton->get_activeSelf()) << "the fallback's way back";
    EXPECT_TRUE(Open());
    panel->OnUiEvent(ChannelPanel::kBackCode);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
}

// The panel must give back the pause state it found, not simply unpause. Each round tries both
// starting states with the same panel, so a state remembered from the first opening would show up
// in the second.
TEST_F(ChannelPanelPlayerTest, AGamePausedBeforeTheChannelStaysPausedAfterIt)
{
    for (bool pauseOnOpen : {false, true})
    {
        TimeScaleControl::SetPaused(true);
        panel->Open(pauseOnOpen, managed::String::FromUtf8("cartoons"));
        Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelUp);
        Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelLeft);
        EXPECT_TRUE(TimeScaleControl::IsPaused()) << "opened with " << pauseOnOpen;
        // The first half ends paused, as it should, so the pause is lifted by hand before the
        // panel opens on a running game.
        TimeScaleControl::SetPaused(false);
        panel->Open(pauseOnOpen, managed::String::FromUtf8("cartoons"));
        Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelUp);
        Game::ChannelLauncher::RaiseState(ChannelPanel::kChannelLeft);
        EXPECT_FALSE(TimeScaleControl::IsPaused()) << "opened with " << pauseOnOpen;
    }
}
