// The level select screen's buttons in the player: which level is open (its own flag or the global
// one, never the first level by itself), the closed look, the opening for the next visit once the
// level before has stars and the reveal it plays once, the two looks of the stars, the best time, the
// currency offer's confirm (a missing or negative price pays nothing) and the screen's keys.
#include <gtest/gtest.h>

#include "Game/Framework/SceneRefs.h"
#include "Game/MenusTwo/FloatingMarker.h"

#include <string>

#include "Game/Levels/ModalPanel.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/UnlockableReveal.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/LevelSelectScreen.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace levelbuttonplayertests
{
using Game::LevelButton;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// The fixture runs the buttons against a real save file. SetUp starts an application, opens the
// store and builds a screen with three levels; a test then writes progress and calls Visit, which
// makes a button that reads that progress when it starts. Stored values, the screen and the store
// are shared by all visits of one test, so the order of writes and visits matters.
class LevelButtonPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The scene holds just the store's host. The screen, its levels and the buttons are made
        // in code, which lets a test decide what is saved before a button starts.
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SaveFileStoreHost"}, scene)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The store is opened before any button exists, because a button reads the save, and may
        // write to it, while it starts.
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        Ref<GameObject> holder = GameObject::Create(S("Screen"));
        Ref<Game::EpisodeLevels> levels = holder->AddComponent<Game::EpisodeLevels>();
        // The stars are stored under the level's scene name, not its key. For "one" the path is
        // "Levels/Sceneone_1" and the scene name is "Sceneone", which is the name SetStars puts
        // together by hand.
        for (const char* key : {"one", "two", "three"})
        {
            Ref<Game::LevelInfo> level = managed::New<Game::LevelInfo>();
            level->key = S(key);
            level->path = S(std::string("Levels/Scene") + key + "_1");
            levels->levels->Add(level);
        }
        screen = holder->AddComponent<Game::LevelSelectScreen>();
        screen->episodeLevels = levels;
    }
    void TearDown() override
    {
        // The application quits before the log is read, so an exception logged while quitting also
        // fails the test. The statics are cleared last; they outlive the application and would
        // otherwise hand this test's objects to the next one.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::FloatingMarker::instance = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::FloatingMarker::lastOffset = ZelvoEngine::Vector3();
    }

    // A visit of the screen: the buttons are made again and start with the next frame.
    Ref<LevelButton> Visit(const char* key)
    {
        // The old button goes at once, not at the end of the frame, so two buttons of one level
        // never run side by side and FindButton cannot return the old one.
        if (Ref<GameObject> old = FindButton(key))
            ZelvoEngine::Object::DestroyImmediate(old.Get());
        Ref<GameObject> object = GameObject::Create(S(std::string("Button_") + key));
        object->AddComponent<Game::UiWidget>();
        // These children are looked up by name. Shown uses the result of Find without a null test,
        // so a child a test asks about has to be in this list or be the "BestTime" or "Reveal"
        // made below.
        for (const char* child : {"Decoration", "DecorationShadow", "BestTimeBack", "Star0", "Star1", "Star2", "Star3", "Star4", "Star5"})
            Child(object, child);
        Child(object, "BestTime")->AddComponent<ZelvoEngine::TextMesh>();
        Ref<Game::UnlockableReveal> reveal = Child(object, "Reveal")->AddComponent<Game::UnlockableReveal>();
        // The reveal and the button must share one stored notice: the button arms it and the
        // reveal consumes it. With another key the reveal would not see that the level has opened.
        reveal->key = LevelButton::MarkerKey(S(key));
        Ref<LevelButton> button = object->AddComponent<LevelButton>();
        // The key and the screen are set before the frames run, since the button's start needs
        // both.
        button->levelKey = S(key);
        button->screen = screen;
        buttons.push_back(object);
        RunFrames(2);
        return button;
    }
    Ref<GameObject> FindButton(const char* key)
    {
        // Destroyed buttons stay in the list. Their references test as false, so the null test
        // skips them before their name is read.
        for (const Ref<GameObject>& object : buttons)
            if (object && object->get_name()->ToUtf8() == std::string("Button_") + key)
                return object;
        return nullptr;
    }
    static Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name)
    {
        Ref<GameObject> child = GameObject::Create(S(name));
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }
    // Reads the child's own active flag, so the answer does not depend on whether the button above
    // it is active.
    static bool Shown(const Ref<LevelButton>& button, const char* child)
    {
        return button->get_transform()->Find(S(child))->get_gameObject()->get_activeSelf();
    }
    // Tells an open level from a closed one by what a tap would do: an open button's widget is
    // bound to the screen's level-chosen message. A missing binding or method name counts as
    // closed.
    static bool Bound(const Ref<LevelButton>& button)
    {
        Ref<Game::UiBinding> binding = button->GetComponent<Game::UiWidget>()->get_Binding();
        return binding && binding->get_methodName() && binding->get_methodName()->ToUtf8() == Game::LevelSelectScreen::kLevelChosenMessage;
    }
    // Writes the rating directly under the scene name plus the suffix, without the store's own
    // setters, so a test can also store a count past 3.
    static void SetStars(const char* key, int stars)
    {
        ProgressStore::Store->SetInt(S(std::string("Scene") + key + Game::ProgressKeys::kRatingSuffix), stars);
    }
    // The notice behind the reveal: 0 before the level has been revealed, 2 when the reveal is
    // armed, 1 once it has played.
    static int Marker(const char* key) { return ProgressStore::GetNotice(LevelButton::MarkerKey(S(key))); }

    Ref<Game::LevelSelectScreen> screen;
    // Holds the objects of all visits, the destroyed ones too; FindButton searches it by name.
    std::vector<Ref<GameObject>> buttons;
};

TEST_F(LevelButtonPlayerTest, TheFirstLevelIsOpenOnlyThroughItsOwnFlagOrTheGlobalOne)
{
    Ref<LevelButton> first = Visit("one");
    EXPECT_FALSE(Bound(first)) << "a fresh save opens nothing by itself";
    EXPECT_FALSE(Shown(first, "Decoration"));
    EXPECT_FALSE(ProgressStore::IsLevelUnlocked(S("one")));

    // Sets just the global flag, with the level's own flag still unset, so the binding seen next
    // can come from nothing else.
    ProgressStore::SetBool(S(Game::ProgressKeys::kFlagEKey), true, ProgressStore::LocalStore);
    EXPECT_TRUE(Bound(Visit("one"))) << "the global flag";
    // The flag is off again before the second button is made. Had the visit under the flag left
    // something behind that counts as stars for "one", level "two" would open here.
    ProgressStore::SetBool(S(Game::ProgressKeys::kFlagEKey), false, ProgressStore::LocalStore);
    EXPECT_FALSE(Bound(Visit("two"))) << "the global flag does not open the next level by stars";

    ProgressStore::MarkLevelUnlocked(S("one"));
    Ref<LevelButton> open = Visit("one");
    EXPECT_TRUE(Bound(open));
    // The tap has to reach the game object that holds the screen, as the message is sent there.
    // Comparing the raw pointers checks for the same object, not for an equal one.
    EXPECT_EQ(open->GetComponent<Game::UiWidget>()->get_Binding()->get_target().Get(), screen->get_gameObject().Get());
}

TEST_F(LevelButtonPlayerTest, APreviousLevelWithoutStarsOpensNothingAndOneWithStarsOpensThisLevelFromTheNextVisitWithOneReveal)
{
    ProgressStore::MarkLevelUnlocked(S("one"));
    Visit("two");
    EXPECT_FALSE(ProgressStore::IsLevelUnlocked(S("two"))) << "no stars yet";

    // Opening takes two visits. The first finds the star of "one" and saves the flag of "two" but
    // keeps the closed look; the second starts with the flag saved, takes the open look and plays
    // the reveal.
    SetStars("one", 1);
    Ref<LevelButton> two = Visit("two");
    EXPECT_TRUE(ProgressStore::IsLevelUnlocked(S("two"))) << "written during Start";
    EXPECT_FALSE(Bound(two)) << "but this visit shows it closed";
    EXPECT_FALSE(Shown(two, "Decoration"));
    EXPECT_EQ(Marker("two"), 0) << "no reveal this visit";

    two = Visit("two");
    EXPECT_TRUE(Bound(two));
    EXPECT_EQ(Marker("two"), 1) << "the reveal played: 0 became 2, its refresh made it 1";
    EXPECT_TRUE(Shown(two, "Reveal"));

    // The third visit finds the notice at 1, so the reveal stays hidden and the notice keeps its
    // value.
    two = Visit("two");
    EXPECT_FALSE(Shown(two, "Reveal")) << "revealed once";
    EXPECT_EQ(Marker("two"), 1);
}

TEST_F(LevelButtonPlayerTest, TheRevealMarkersStateTwoBecomesOneOnTheFirstRefreshAndTheSecondHidesIt)
{
    ProgressStore::MarkLevelUnlocked(S("three"));
    // A notice of 1 keeps the button from arming the reveal during the visit. The test then sets 2
    // by hand and refreshes twice: 2 becomes 1 and the reveal shows, then 1 hides it.
    ProgressStore::SetNotice(LevelButton::MarkerKey(S("three")), 1);
    Ref<LevelButton> three = Visit("three");
    Ref<Game::UnlockableReveal> reveal = three->get_transform()->Find(S("Reveal"))->GetComponent<Game::UnlockableReveal>();
    ProgressStore::SetNotice(reveal->key, 2);
    reveal->PlayRevealIfArmed();
    EXPECT_TRUE(reveal->get_gameObject()->get_activeSelf());
    EXPECT_EQ(ProgressStore::GetNotice(reveal->key), 1);
    reveal->PlayRevealIfArmed();
    EXPECT_FALSE(reveal->get_gameObject()->get_activeSelf());
}

TEST_F(LevelButtonPlayerTest, StarsUseTheSecondLookForGoalsDoneAndTheBestTimeIsClampedTo59_59_99)
{
    ProgressStore::MarkLevelUnlocked(S("one"));
    // Marks the reveal as already played, so it takes no part in a test about stars and time.
    ProgressStore::SetNotice(LevelButton::MarkerKey(S("one")), 1);
    SetStars("one", 3);
    // Goals 0 and 1 are stored with a true last argument, goal 2 with a false one. That last value
    // picks the look of each star below.
    ProgressStore::SetObjectiveState(S("Sceneone"), 0, true, true);
    ProgressStore::SetObjectiveState(S("Sceneone"), 1, true, true);
    ProgressStore::SetObjectiveState(S("Sceneone"), 2, true, false);
    ProgressStore::SetBestTime(S("Sceneone"), 4000.0f);
    Ref<LevelButton> one = Visit("one");
    // Star0 to Star2 are the first look of the three stars and Star3 to Star5 the second, so star
    // i shows either child i or child i + 3. Goals 0 and 1 give Star3 and Star4; the third star is
    // held without its goal and gives Star2.
    const bool expected[6] = {false, false, true, true, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Shown(one, ("Star" + std::to_string(i)).c_str()), expected[i]) << i;
    EXPECT_EQ(one->get_transform()->Find(S("BestTime"))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "59:59:99");
    EXPECT_TRUE(Shown(one, "BestTimeBack"));

    SetStars("one", 9);
    one = Visit("one");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Shown(one, ("Star" + std::to_string(i)).c_str()), expected[i]) << "a stored count past 3 shows three stars: " << i;

    // The text is minutes, seconds and hundredths: 61.25 s is 1 minute, 1 second and 25
    // hundredths. A negative time reads as zero, and 3599.99 s is the last value below the clamp
    // that 4000 s ran into above.
    const std::pair<float, const char*> times[] = {{0, "00:00:00"}, {61.25f, "01:01:25"}, {-5, "00:00:00"}, {3599.99f, "59:59:99"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(LevelButton::FormatBestTime(seconds)->ToUtf8(), text) << seconds;
}

TEST_F(LevelButtonPlayerTest, TheOfferSpendsOnlyWhatThePlayerHasAndAMissingOrNegativePricePaysNothing)
{
    Ref<Game::LevelUnlockOffer> offer = managed::New<Game::LevelUnlockOffer>();
    offer->levelKey = S("two");
    offer->cost = 50;
    // One coin short of the cost of 50, the nearest amount that must still be refused.
    ProgressStore::SetCoins(49);
    EXPECT_FALSE(offer->CanAfford());
    offer->Confirm();
    EXPECT_EQ(ProgressStore::GetCoins(), 49) << "below the cost nothing changes";
    EXPECT_FALSE(ProgressStore::IsLevelUnlocked(S("two")));

    // -1 is also what GetUnlockPrice returns without a value table, so an offer filled from a
    // missing price ends here. If it were accepted, the level would open for nothing and
    // subtracting -1 would add a coin.
    for (int cost : {-1, 0})
    {
        offer->cost = cost;
        offer->Confirm();
        EXPECT_EQ(ProgressStore::GetCoins(), 49) << cost;
        EXPECT_FALSE(ProgressStore::IsLevelUnlocked(S("two"))) << cost;
    }
    EXPECT_FALSE(ProgressStore::TrySpendCoins(-1));
    EXPECT_EQ(ProgressStore::GetCoins(), 49) << "a negative spend adds nothing";
    EXPECT_EQ(LevelButton::GetUnlockPrice(), -1) << "no value table: no price";

    ProgressStore::SetCoins(80);
    // The notice starts at 1 so that the reset by Confirm can be seen; from 0 the later check
    // would pass without it.
    ProgressStore::SetNotice(LevelButton::MarkerKey(S("two")), 1);
    // With 80 coins the offer can be afforded: 80 - 50 leaves 30.
    offer->cost = 50;
    offer->Confirm();
    EXPECT_EQ(ProgressStore::GetCoins(), 30);
    EXPECT_TRUE(ProgressStore::IsLevelUnlocked(S("two")));
    EXPECT_TRUE(LevelButton::IsLevelOpenedByOffer(S("two")));
    EXPECT_EQ(Marker("two"), 0) << "the reveal plays on the reloaded screen";
    offer->Confirm();
    EXPECT_EQ(ProgressStore::GetCoins(), 30) << "an open level is not sold twice";
}

TEST_F(LevelButtonPlayerTest, TheScreenNamesItsLevelsAndEscapeDoesNothingWhileAModalPanelShows)
{
    EXPECT_EQ(screen->GetLevelSceneName(S("two"))->ToUtf8(), "Scenetwo");
    EXPECT_EQ(screen->GetLevelSceneName(S("four"))->ToUtf8(), Game::LevelSelectScreen::kUnknownLevelName);
    Ref<Game::ModalPanel> modal = GameObject::Create(S("Modal"))->AddComponent<Game::ModalPanel>();
    modal->SetShowing(true);
    // A true result means the key was taken. While the modal shows, the screen takes both keys and
    // acts on neither; once it is hidden they are passed on again.
    EXPECT_TRUE(screen->OnKey(27));
    EXPECT_TRUE(screen->OnKey(13));
    modal->SetShowing(false);
    EXPECT_FALSE(screen->OnKey(13));
    EXPECT_FALSE(screen->OnKey(27)) << "without a level context going back does nothing";
}
TEST_F(LevelButtonPlayerTest, TheFloatingMarkerGoesAboveOrBelowItsTargetAndPlacementZeroReusesTheLastOffset)
{
    Game::FloatingMarker::PlaceAt(screen->get_transform(), 1, true);
    EXPECT_FALSE(Game::FloatingMarker::instance) << "no marker prefab in the game data: nothing is placed";

    Ref<GameObject> markerObject = GameObject::Create(S("Marker"));
    // The marker's arrow is this child, under the name the class publishes. Its active flag
    // follows the last argument of PlaceAt in the calls below.
    Ref<GameObject> pointer = GameObject::Create(S(Game::FloatingMarker::kPointerChild));
    pointer->get_transform()->set_parent(markerObject->get_transform());
    Ref<Game::FloatingMarker> marker = markerObject->AddComponent<Game::FloatingMarker>();
    // The two distances differ so that the sides cannot be mixed up. Placement 1 adds 3 to the
    // target's y, 2 + 3 = 5; placement 2 subtracts 2, 0 - 2 = -2.
    marker->heightAbove = 3;
    marker->depthBelow = 2;
    Ref<GameObject> first = GameObject::Create(S("First"));
    first->get_transform()->set_position(ZelvoEngine::Vector3(1, 2, 0));
    Ref<GameObject> second = GameObject::Create(S("Second"));
    second->get_transform()->set_position(ZelvoEngine::Vector3(-4, 0, 5));

    Game::FloatingMarker::PlaceAt(first->get_transform(), 1, false);
    ZelvoEngine::Vector3 at = markerObject->get_transform()->get_position();
    EXPECT_FLOAT_EQ(at.x, 1);
    EXPECT_FLOAT_EQ(at.y, 5);
    EXPECT_FALSE(pointer->get_activeSelf());
    // Placement 0 takes the offset kept from the previous call, here 3 upwards, and adds it to the
    // new target: (-4, 0, 5) becomes (-4, 3, 5). That remembered offset is static, which is why
    // TearDown resets it.
    Game::FloatingMarker::PlaceAt(second->get_transform(), 0, true);
    at = markerObject->get_transform()->get_position();
    EXPECT_FLOAT_EQ(at.x, -4);
    EXPECT_FLOAT_EQ(at.y, 3) << "the offset of the call before";
    EXPECT_FLOAT_EQ(at.z, 5);
    EXPECT_TRUE(pointer->get_activeSelf());
    Game::FloatingMarker::PlaceAt(second->get_transform(), 2, true);
    EXPECT_FLOAT_EQ(markerObject->get_transform()->get_position().y, -2);
}
}  // namespace levelbuttonplayertests
