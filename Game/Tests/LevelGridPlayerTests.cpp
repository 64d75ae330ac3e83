// The level grid in the player: the level labels, pages (a partial last page counts, a stored page
// past the last opens the last, 0 or 1 level lay out without fault, a short episode's row centred),
// which buttons open (a bonus level by its group's stars alone), the episode handed to the level
// context, the one press that counts and the intro cut-scene detour until the scene is offered.
#include <gtest/gtest.h>

#include "Game/Framework/SceneRefs.h"
#include "Game/MenusTwo/FloatingMarker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Tests/TouchScene.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace levelgridplayertests
{
using Game::LevelGridScreen;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// Returns two prefab descriptions joined by a comma, with the ids "button" and "dot" that the
// grid's reference fields in SetUp point at. The names in the loop become children with nothing
// but a Transform, which is enough for tests that ask whether a child is shown or hidden.
std::string ButtonPrefab()
{
    std::string children;
    for (const char* name : {"Lock", "StarRow", "Glow", "BonusMark", "Star0", "Star1", "Star2", "Star3", "Star4", "Star5"})
        children += std::string(R"(, {"name": ")") + name + R"(", "components": [{"class": "Transform"}]})";
    // Label and Requirement get a renderer and a TextMesh as well, because tests read the text
    // written to them.
    const std::string text = R"({"class": "MeshRenderer"}, {"class": "TextMesh"})";
    return R"({"name": "Button", "id": "button", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}}],
        "children": [{"name": "Label", "components": [{"class": "Transform"}, )" + text + R"(]}, {"name": "Requirement", "components": [{"class": "Transform"}, )" +
           text + "]}" + children + R"(]},
        {"name": "Dot", "id": "dot", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TwoStateSwitch.script"}}}],
        "children": [{"name": "Selected", "components": [{"class": "Transform"}]}, {"name": "Unselected", "components": [{"class": "Transform"}]}]})";
}

// Fixture for the grid. A test first adds its episodes and adjusts fields on the screen, then
// calls Open, because the grid stays disabled until then and builds itself from what it finds at
// that moment.
class LevelGridPlayerTest : public gametest::TouchSceneTest, public gametest::CatalogBuilder
{
protected:
    void SetUp() override
    {
        // The screen is disabled in the scene so that it does not start before there is a level
        // context and a catalogue. Regular and bonus buttons use the same prefab, so both kinds
        // have every child the tests look up.
        const std::string grid = R"({"name": "Levels", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "LevelGridScreen.script"}, "m_Enabled": 0,
            "levelButtonPrefab": {"ref": "button"}, "bonusButtonPrefab": {"ref": "button"}, "pageDotPrefab": {"ref": "dot"}}}],
            "children": [{"name": "Grid", "components": [{"class": "Transform"}]}]})";
        std::vector<std::string> scripts = gametest::TouchServiceScripts();
        scripts.insert(scripts.end(), {"LevelGridScreen", "UiWidget", "TwoStateSwitch", "LevelContext"});
        // A fatal assertion inside a helper leaves just that helper; the wrapper ends SetUp too,
        // so nothing below runs without a compiled game.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(scripts, gametest::TouchServices() + "," + grid, {},
                                                                  gametest::TouchAssets(), gametest::TouchPrefabs() + "," + ButtonPrefab())));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        MakeCatalog();
        screen = Find<LevelGridScreen>("Levels");
        ASSERT_TRUE(screen);
        // This loader takes the place of the scene loader instance and lists the requested scenes
        // in loads, which lets a test see where a press leads and how often.
        loader = GameObject::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
        Game::SceneLoader::instance = loader;
    }
    void TearDown() override
    {
        // Quitting comes before the count so that an exception logged while the game shuts down
        // also fails the test.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // The store forgets its handlers as it is destroyed, which needs it still the instance.
        StopPlayer();
        // These statics outlive the player. Left set, they would hand the next test in the process
        // objects of a player that has stopped.
        Game::LevelContext::instance = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::FloatingMarker::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        ProgressStore::Store = nullptr;
        Game::BundleStore::Records = nullptr;
        Game::BundleStore::BundlesLoaded = nullptr;
        Game::BundleStore::Instance = nullptr;
        Game::BundleStore::AllBundlesLoaded = false;
    }
    // The level context with the test's catalogue, then the grid starts.
    void Open(int storedPage = -1)
    {
        // The context is created inactive so that its game data is in place before activation runs
        // any of its code.
        context = gametest::InactiveManager<Game::LevelContext>("Context");
        context->gameData = m_Data;
        context->get_gameObject()->SetActive(true);
        Game::LevelContext::instance = context;
        // The default of -1 leaves the page key unwritten. A page has to be stored before the grid
        // is enabled, since the grid picks its opening page as it starts.
        if (storedPage >= 0)
            Game::SaveFileStoreHost::SetInt(LevelGridScreen::PageKey(), storedPage);
        // Enabling makes Start due, and the frame after it runs Start, so the buttons exist when
        // Open returns.
        screen->set_enabled(true);
        RunFrames(1);
    }
    // The index counts through the whole episode and not within a page, because content holds the
    // buttons of all pages: index 15 is the first button of page 1.
    Ref<GameObject> Button(int index) { return screen->content->GetChild(index)->get_gameObject(); }
    // A button without a binding or a method name gives an empty text, so tests can compare a
    // locked button with a message name without a null check.
    std::string BoundMessage(int index)
    {
        Ref<Game::UiBinding> binding = Button(index)->GetComponent<Game::UiWidget>()->get_Binding();
        return binding && binding->get_methodName() ? binding->get_methodName()->ToUtf8() : "";
    }
    // Reads the child's own active flag, whatever its parents' state. The child must exist, as the
    // result of Find is used unchecked.
    bool ChildShown(int index, const char* child) { return Button(index)->get_transform()->Find(S(child))->get_gameObject()->get_activeSelf(); }

    Ref<LevelGridScreen> screen;
    Ref<Game::LevelContext> context;
    Ref<directortest::DirectorSceneLoader> loader;
};

TEST_F(LevelGridPlayerTest, LabelsNumberTheRegularLevelsAndNameTheFirstNineBonusLevels)
{
    // Every fifth index is a bonus level, so a regular label is index - index / 5 + 1: index 10
    // gives 10 - 2 + 1 = 9 and index 48 gives 48 - 9 + 1 = 40. Index 44 is the ninth bonus level;
    // 49 and 54 would be the tenth and eleventh, which have no name.
    const std::pair<int, const char*> cases[] = {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "B1"}, {5, "5"},
                                                 {9, "B2"}, {10, "9"}, {44, "B9"}, {48, "40"}, {49, "?"}, {54, "?"}};
    for (const auto& [index, label] : cases)
        EXPECT_EQ(LevelGridScreen::GetLevelLabel(index)->ToUtf8(), label) << index;
    // The count is rounded up: 45 levels fill three pages of 15, and the 46th opens a fourth. Zero
    // and negative counts give no page.
    const std::pair<int, int> pages[] = {{45, 3}, {46, 4}, {7, 1}, {15, 1}, {16, 2}, {1, 1}, {0, 0}, {-3, 0}};
    for (const auto& [levels, count] : pages)
        EXPECT_EQ(LevelGridScreen::PageCountFor(levels, 15), count) << levels;
}

TEST_F(LevelGridPlayerTest, FortyFiveLevelsGiveThreePagesWithDotsAndAStoredPagePastTheLastOpensTheLast)
{
    // The 45 levels form nine groups of five, so nine star thresholds are given, one for each
    // bonus level.
    AddEpisode("e", 45, {3, 3, 3, 3, 3, 3, 3, 3, 3});
    Open(7);
    EXPECT_EQ(screen->pageCount, 3);
    EXPECT_EQ(screen->page, 2);
    EXPECT_EQ(screen->content->get_childCount(), 45);
    ASSERT_EQ(screen->pageDots->get_Count(), 3);
    EXPECT_TRUE(screen->pageDots->get_Item(2)->IsSelected());
    EXPECT_FALSE(screen->pageDots->get_Item(0)->IsSelected());
    EXPECT_EQ(context->get_EpisodeLevelCount(), 45) << "the grid handed its episode over";
    EXPECT_EQ(context->get_LevelSource(), static_cast<int32_t>(Game::LevelSource::EpisodeLevel));
    // Button 15 opens page 1 at the same place as button 0 on page 0.
    const float pageWidth = Button(15)->get_transform()->get_position().x - Button(0)->get_transform()->get_position().x;
    // Buttons 0, 15 and 30 take the same place on three successive pages, so equal distances show
    // that the pages are evenly spaced.
    EXPECT_NEAR(Button(30)->get_transform()->get_position().x - Button(15)->get_transform()->get_position().x, pageWidth, 1e-3f);
    EXPECT_NEAR(Button(5)->get_transform()->get_position().x, Button(0)->get_transform()->get_position().x, 1e-3f) << "rows of five";
}

TEST_F(LevelGridPlayerTest, NoLevelOrOneLevelLayOutWithoutFault)
{
    // Episode 0 has one level and episode 1 has none. Open builds the first with a stored page of
    // 3, which has to come down to page 0.
    AddEpisode("e", 1);
    AddEpisode("f", 0);
    Open(3);
    EXPECT_EQ(screen->pageCount, 1);
    EXPECT_EQ(screen->page, 0);
    // A single column has no gap between columns to divide by; a division by zero in the layout
    // would show here as a NaN.
    const ZelvoEngine::Vector3 at = Button(0)->get_transform()->get_position();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y));
    EXPECT_EQ(BoundMessage(0), LevelGridScreen::kLevelMessage) << "the first level is always open";

    // Calling Start again rebuilds the grid for the other episode without a new scene. The child
    // count of 0 also shows that the button of the previous episode is gone.
    screen->episodeIndex = 1;
    screen->Start();
    EXPECT_EQ(screen->pageCount, 0);
    EXPECT_EQ(screen->page, 0);
    EXPECT_EQ(screen->content->get_childCount(), 0);
    // These frames give the per-frame code a chance to run with no pages before the position is
    // checked for a NaN.
    RunFrames(2);
    EXPECT_FALSE(std::isnan(screen->content->get_position().x));
}

// An episode of fewer levels than a row fills as many columns, centred on the screen; a longer one
// fills rows of five, the first of them centred as well.
TEST_F(LevelGridPlayerTest, AShortEpisodesRowIsCentredOnTheScreen)
{
    // The counts lie on both sides of the row length of five: three short rows, one exactly full
    // and one that wraps. The underscore in the episode name separates the count from the level
    // number that follows it.
    const int counts[] = {1, 3, 4, 5, 7};
    for (int count : counts)
        AddEpisode("e" + std::to_string(count) + "_", count);
    Open();
    // Converts a screen x to world units through the grid's own camera, so expected values can be
    // compared with button positions.
    const auto worldX = [this](float screenX) { return screen->camera->ScreenToWorldPoint(ZelvoEngine::Vector3(screenX, 0, 20)).x; };
    const float middle = worldX(0.5f * static_cast<float>(ZelvoEngine::Screen::get_width()));
    // CellWidth is a screen distance. Subtracting the world position of x = 0 turns it into a
    // world distance and removes the camera's offset.
    const float cell = worldX(LevelGridScreen::CellWidth()) - worldX(0);
    for (int episode = 0; episode < 5; ++episode)
    {
        screen->episodeIndex = episode;
        screen->Start();
        const int inRow = std::min(counts[episode], 5);
        const float first = Button(0)->get_transform()->get_position().x, last = Button(inRow - 1)->get_transform()->get_position().x;
        EXPECT_NEAR((first + last) / 2, middle, 1e-3f) << counts[episode] << " levels";
        // One button has no neighbour to measure, and the division below would be by zero.
        if (inRow > 1)
        {
            EXPECT_NEAR((last - first) / static_cast<float>(inRow - 1), cell, 1e-3f) << counts[episode] << " levels a cell apart";
        }
    }
    // The loop leaves the last episode of seven levels on show, whose button 5 begins the second
    // row below button 0.
    EXPECT_NEAR(Button(5)->get_transform()->get_position().x, Button(0)->get_transform()->get_position().x, 1e-3f) << "seven levels: a second row";
}

TEST_F(LevelGridPlayerTest, ABonusLevelWhoseGroupHasTheStarsIsOpenWhileTheRegularLevelBeforeItIsLocked)
{
    // Levels 0 to 3 and bonus level 4 form the first group. Each of the four regular levels gets
    // one star, 4 against a need of 3, but just level 0 is completed, so stars and completion
    // point different ways.
    AddEpisode("e", 7, {3, 3});
    for (const char* level : {"e0", "e1", "e2", "e3"})
        SetCollectibles(level, 1);
    ProgressStore::MarkLevelCompleted(S("e0"));
    Open();
    EXPECT_EQ(BoundMessage(1), LevelGridScreen::kLevelMessage) << "level 0 completed";
    EXPECT_NE(BoundMessage(3), LevelGridScreen::kLevelMessage) << "level 2 is not completed";
    EXPECT_FALSE(ChildShown(3, "Label"));
    EXPECT_EQ(BoundMessage(4), LevelGridScreen::kBonusMessage) << "four stars against a need of 3";
    EXPECT_EQ(Button(4)->get_transform()->Find(S("Label"))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "B1");
    EXPECT_FALSE(ChildShown(4, "BonusMark"));
    // Level 5 follows the bonus level in the grid, yet it depends on regular level 3. An open
    // bonus level therefore does not open the next group.
    EXPECT_NE(BoundMessage(5), LevelGridScreen::kLevelMessage) << "the next group's first level needs level 3";
}

TEST_F(LevelGridPlayerTest, ALockedBonusLevelShowsTheStarsItsGroupHasAndNeeds)
{
    AddEpisode("e", 5, {6});
    // Two stars and one star add up to 3 of the 6 needed; the two levels without a record add
    // nothing.
    SetCollectibles("e0", 2);
    SetCollectibles("e2", 1);
    Open();
    EXPECT_EQ(Button(4)->get_transform()->Find(S("Requirement"))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "3/6");
}

TEST_F(LevelGridPlayerTest, ABonusLevelWithoutAStoredThresholdStaysLockedWithoutFault)
{
    // Ten levels make two groups, but one threshold is given. Group 1 then collects 4 times 3 = 12
    // stars, so a missing threshold read as zero, or as any small number, would open its bonus
    // level.
    AddEpisode("e", 10, {2});
    for (const char* level : {"e5", "e6", "e7", "e8"})
        SetCollectibles(level, 3);
    Open();
    EXPECT_NE(BoundMessage(9), LevelGridScreen::kBonusMessage) << "group 1 has no threshold";
    EXPECT_FALSE(ChildShown(9, "Label"));
}

TEST_F(LevelGridPlayerTest, OnlyTheFirstLevelPressCountsAndItStartsThatLevel)
{
    AddEpisode("e", 3);
    // Level 1 opens through the completion of level 0, so the first press below is a valid one.
    ProgressStore::MarkLevelCompleted(S("e0"));
    Open();
    screen->PlayLevelAt(S("1"));
    // Level 0 is open too, so this press is refused for coming second, not for its index. The "x"
    // after it must neither load a scene nor throw.
    screen->PlayLevelAt(S("0"));
    screen->PlayLevelAt(S("x"));
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0].first, Game::SceneLoader::kLevelSceneName);
    EXPECT_EQ(context->get_LevelPosition(), 1);
}

TEST_F(LevelGridPlayerTest, ABadIndexIsNoPressAndTheIntroGateDetoursOnce)
{
    AddEpisode("e", 3);
    // The gate is filled in before Open so that it is already complete when the grid starts.
    screen->introGate->enabled = true;
    screen->introGate->scene = S("Intro");
    screen->introGate->seenKey = S("intro_seen");
    Open();
    // Three levels have indices 0 to 2. A refused index must leave levelChosen false, or the valid
    // presses that follow would be ignored.
    screen->PlayLevelAt(S("7"));
    EXPECT_FALSE(screen->levelChosen) << "no such level";
    // The same entry is pressed twice: the first leads to the gate's scene, the second to the
    // level. The detour must therefore not use up the one press that counts.
    screen->PlayLevelEntry(S("0"));
    screen->PlayLevelEntry(S("0"));
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(loader->loads[0].first, "Intro") << "the scene first";
    EXPECT_EQ(loader->loads[1].first, Game::SceneLoader::kLevelSceneName) << "then, seen, the level itself";
}
TEST_F(LevelGridPlayerTest, TheFirstLevelLeadsToTheIntroCutsceneUntilTheSceneIsOffered)
{
    AddEpisode("e", 3);
    // The grid has no field for the cut-scene's name; it takes it from the string parameter in
    // this button's binding, so the test has to build the whole binding by hand.
    Ref<Game::UiWidget> intro = GameObject::Create(S("Intro Button"))->AddComponent<Game::UiWidget>();
    intro->binding = managed::New<Game::UiBinding>();
    intro->binding->parameters = managed::New<Game::ParamValue::ParamList>();
    Ref<Game::ParamValue> scene = managed::New<Game::ParamValue>();
    scene->parameterType = managed::TypeObjectOf<String>();
    scene->stringValue = S("IntroScene");
    intro->binding->parameters->Add(scene);
    screen->introCutsceneButton = intro;
    Open();
    EXPECT_EQ(screen->GetIntroCutsceneScene()->ToUtf8(), "IntroScene");
    EXPECT_EQ(BoundMessage(0), LevelGridScreen::kIntroMessage) << "not offered yet: the detour";
    EXPECT_FALSE(intro->get_gameObject()->get_activeSelf()) << "its button shows once offered";

    // The offered flag is stored under the scene name followed by the suffix. The buttons are
    // built again afterwards because a button's message is chosen during the build.
    ProgressStore::SetInt(S(std::string("IntroScene") + LevelGridScreen::kOfferedSuffix), 1, ProgressStore::LocalStore);
    screen->BuildLevelButtons();
    EXPECT_EQ(BoundMessage(0), LevelGridScreen::kLevelMessage);
    EXPECT_TRUE(intro->get_gameObject()->get_activeSelf());
}
TEST_F(LevelGridPlayerTest, ASwipeTurnsOnePageTheSettledPageIsRememberedAndAShortOneSnapsBack)
{
    AddEpisode("e", 45, {3, 3, 3, 3, 3, 3, 3, 3, 3});
    Open();
    // The view is 20 units high, so its width is 20 times the aspect ratio; a 1600 by 1200 screen,
    // for example, gives about 26.7. A page is as wide as the view.
    const float width = 20.0f * static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
    // Drags from the centre in two moves, since the grid follows a drag and not just its end
    // points, then runs 120 frames so that the page has settled before anything is checked.
    auto swipe = [this](float units) {
        Press(ZelvoEngine::Vector3(0, -8, 0));
        Move(ZelvoEngine::Vector3(units * 0.5f, -8, 0));
        Move(ZelvoEngine::Vector3(units, -8, 0));
        Release(ZelvoEngine::Vector3(units, -8, 0));
        RunFrames(120);
    };
    // A drag of one thirty-second of the width is too short to turn the page, while the 5 units
    // below are enough.
    swipe(-width / 32);
    EXPECT_EQ(screen->page, 0);
    swipe(-5);
    EXPECT_EQ(screen->page, 1);
    EXPECT_NEAR(screen->content->get_position().x, -width, 1.0f);
    EXPECT_EQ(Game::SaveFileStoreHost::GetInt(LevelGridScreen::PageKey(), -1), 1);
    EXPECT_TRUE(screen->pageDots->get_Item(1)->IsSelected());
    // From page 1, the first of these swipes reaches page 2 and the second has no page left to
    // turn to.
    swipe(-5);
    swipe(-5);
    EXPECT_EQ(screen->page, 2) << "never past the last page";
}
}  // namespace levelgridplayertests
