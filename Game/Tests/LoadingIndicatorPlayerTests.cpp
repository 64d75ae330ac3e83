// The loading indicator in the player: nested requests, unmatched releases and the trigger that
// holds a request while it is enabled.
#include <gtest/gtest.h>

#include "Game/Menus/LoadingIndicator.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace loadingindicatortests
{
using Game::LoadingIndicator;
using managed::Ref;
using ZelvoEngine::Vector3;

Ref<managed::String> IndicatorStr(const std::string& text) { return managed::String::FromUtf8(text); }

// The indicator keeps its instance, its request list and its count in statics, so the fixture
// clears them after each test and every test begins with no indicator made.
class LoadingIndicatorPlayerTest : public gametest::GamePlayerTest
{
protected:
    // ASSERT_NO_FATAL_FAILURE ends the set-up at the first step that fails, so a scene that did
    // not compile is not started.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({}, "")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        // Statics outlive the player. Without this reset the unmatched-release test, for one,
        // would hand its still stacked request A to the next test.
        LoadingIndicator::instance = nullptr;
        LoadingIndicator::requests = nullptr;
        LoadingIndicator::cachedRenderer = nullptr;
        LoadingIndicator::requestCount = 0;
    }
    // The instance is tested first because there is none before the first Show.
    static bool Visible()
    {
        return LoadingIndicator::instance && LoadingIndicator::instance->get_gameObject()->get_activeSelf();
    }
    static float X() { return LoadingIndicator::instance->get_transform()->get_position().x; }
};
}  // namespace loadingindicatortests

using namespace loadingindicatortests;

TEST_F(LoadingIndicatorPlayerTest, ReleasingAnInnerRequestGoesBackToTheOuterOneAndTheLastReleaseHides)
{
    LoadingIndicator::Show(true, IndicatorStr("A"), Vector3(1, 0, 0));
    ASSERT_TRUE(Visible());
    EXPECT_EQ(LoadingIndicator::instance->get_gameObject()->get_name()->ToUtf8(), LoadingIndicator::kInstanceName)
        << "without the prefab: an empty object with the component";
    LoadingIndicator::Show(true, IndicatorStr("B"), Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(X(), 2.0f);
    // A release names no request: the text and place are blank and the latest request goes. The
    // count falls from 2 to 1.
    LoadingIndicator::Show(false, IndicatorStr(""), Vector3());
    EXPECT_TRUE(Visible()) << "A still holds it";
    EXPECT_FLOAT_EQ(X(), 1.0f) << "back at A's place";
    EXPECT_EQ(LoadingIndicator::requestCount, 1);
    LoadingIndicator::Show(false, IndicatorStr(""), Vector3());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(LoadingIndicator::requestCount, 0);
    EXPECT_EQ(CountObjectsNamed(LoadingIndicator::kInstanceName), 1) << "made once";
}

TEST_F(LoadingIndicatorPlayerTest, AnUnmatchedReleaseHidesItAndLeavesTheCountOneLower)
{
    // The count through this test: the unmatched release gives -1, A brings 0, B brings 1, and the
    // last release returns it to 0, which hides the indicator although A was not released.
    LoadingIndicator::Show(false, IndicatorStr(""), Vector3());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(LoadingIndicator::requestCount, -1);
    LoadingIndicator::Show(true, IndicatorStr("A"), Vector3(1, 0, 0));
    EXPECT_TRUE(Visible()) << "showing never consults the count";
    LoadingIndicator::Show(true, IndicatorStr("B"), Vector3(2, 0, 0));
    LoadingIndicator::Show(false, IndicatorStr(""), Vector3());
    EXPECT_FALSE(Visible()) << "the count is not above zero";
    EXPECT_EQ(LoadingIndicator::requests->get_Count(), 1) << "A is still stacked";
}

TEST_F(LoadingIndicatorPlayerTest, ATriggerHoldsARequestFromTheFrameAfterItIsEnabledUntilItIsDisabled)
{
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(IndicatorStr("Busy"));
    // The object is inactive before the trigger is added, so adding it does not enable it yet and
    // the position is already set when it asks.
    host->SetActive(false);
    host->get_transform()->set_position(Vector3(5, 0, 0));
    host->AddComponent<Game::LoadingIndicatorTrigger>();

    // No frame runs between these two calls, so the delayed request is dropped before it is made
    // and the count stays at 0 instead of falling to -1.
    host->SetActive(true);
    host->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(LoadingIndicator::requestCount, 0) << "disabled in the frame it was enabled: nothing asked, nothing released";
    EXPECT_FALSE(Visible());

    host->SetActive(true);
    EXPECT_EQ(LoadingIndicator::requestCount, 0) << "asked for one frame later";
    RunFrames(2);
    EXPECT_EQ(LoadingIndicator::requestCount, 1);
    ASSERT_TRUE(Visible());
    EXPECT_FLOAT_EQ(X(), 5.0f);
    // Releasing needs no frame, unlike asking: the count is checked directly after the call.
    host->SetActive(false);
    EXPECT_EQ(LoadingIndicator::requestCount, 0);
    EXPECT_FALSE(Visible());
}
