// The menus' folding panels in the player: the animated panel's fold that never accumulates and
// leaves a child with a disabled collider alone, the option fan's stored option and its moves, the
// drawer's toggles with their hint, and the button row's sets by language.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/MenusTwo/AnimatedPanel.h"
#include "Game/MenusTwo/ButtonRowMenu.h"
#include "Game/MenusTwo/DrawerPanel.h"
#include "Game/MenusTwo/MenuController.h"
#include "Game/MenusTwo/OptionFanPanel.h"
#include "Game/Tests/MenuPanelTestSupport.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

namespace menupanelsplayertests
{
using managed::Ref;
using managed::String;
using panelstest::Child;
using panelstest::Script;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Finds an object under root by its scene name. The fold test calls it twice for Locked, first for
// Holder and then inside Holder, so each call is given a single name and not a path.
Ref<Transform> ChildOf(const Ref<Transform>& root, const char* name) { return root->Find(String::FromUtf8(name)); }

// Builds the JSON of an object with a position, for tests that later read its place. The position
// component comes first, and the id, if given, is what a {"ref": ...} in another object's fields
// resolves to.
std::string PlacedChild(const std::string& name, float x, float y, const std::string& components = "", const std::string& children = "",
                        const std::string& id = "")
{
    // Optional parts bring their own leading comma, so an empty argument leaves no stray comma or
    // empty key. PlacedChild("Right", 2, 1) gives a name and a components list holding just the
    // placement, with no id and no children.
    return R"({"name": ")" + name + "\"" + (id.empty() ? "" : R"(, "id": ")" + id + "\"") + R"(, "components": [)" +
           gametest::Placed(x, y) + (components.empty() ? "" : "," + components) + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// Adds nothing to its base; it gives the fold test a suite name and the three fixtures below a
// common parent whose TearDown they chain to.
class MenuPanelsPlayerTest : public panelstest::PanelSceneTest
{
};

TEST_F(MenuPanelsPlayerTest, AFoldRestoresTheRecordedPoseFirstSoTwoFoldsEqualOneAndAChildWithADisabledColliderIsLeftAlone)
{
    // Four names are listed to cover the cases: Right and Left sit directly under the panel,
    // Locked sits one level down in Holder with its BoxCollider disabled, and Missing is nowhere
    // in the scene.
    const std::string panel = Child("Panel", Script("AnimatedPanel", R"("ChildNames": ["Right", "Left", "Locked", "Missing"])"),
                                    PlacedChild("Right", 2, 1) + "," + PlacedChild("Left", -2, 1) + "," +
                                        Child("Holder", "", PlacedChild("Locked", 1, 0, R"({"class": "BoxCollider", "fields": {"m_Enabled": false}})")));
    ASSERT_NO_FATAL_FAILURE(Build(panel, {"AnimatedPanel"}));
    // The script starts in the frame that Begin runs, and the checks below expect the children to
    // be folded by then, without a call to FoldChildren.
    Ref<Game::AnimatedPanel> folding = Begin<Game::AnimatedPanel>("Panel");
    ASSERT_TRUE(folding);
    Ref<Transform> right = ChildOf(folding->get_transform(), "Right");
    Ref<Transform> left = ChildOf(folding->get_transform(), "Left");
    Ref<Transform> locked = ChildOf(ChildOf(folding->get_transform(), "Holder"), "Locked");
    const Quaternion rightFold = right->get_localRotation();
    const Quaternion expectedRight = Quaternion::AngleAxis(-180, Vector3(0, 0, -1));
    // A quaternion and its negation stand for the same rotation, so the absolute dot product is
    // compared: 1 means the same orientation whatever the sign.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(rightFold, expectedRight)), 1.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(left->get_localRotation(), Quaternion::AngleAxis(180, Vector3(0, 0, -1)))), 1.0f, 1e-4f);
    EXPECT_NEAR(right->get_localScale().x, 0.1f, 1e-6f);
    EXPECT_EQ(folding->RestPoses->get_Count(), 2) << "the locked and the missing child are not recorded";
    EXPECT_NEAR(locked->get_localScale().x, 1.0f, 1e-6f) << "a child with a disabled collider is not folded";

    // A second fold on top of the first would turn Right by another 180 degrees, back to where it
    // began, making the dot product with rightFold 0, and would shrink 0.1 to 0.01. Both values
    // staying put shows that the recorded pose is restored before folding.
    folding->FoldChildren();
    EXPECT_NEAR(std::fabs(Quaternion::Dot(right->get_localRotation(), rightFold)), 1.0f, 1e-4f) << "not a full turn";
    EXPECT_NEAR(right->get_localScale().x, 0.1f, 1e-6f);
    EXPECT_NEAR(right->get_localPosition().x, 2.0f, 1e-5f);
}

// Sets up a fan with three options, two items that move and a handle with its own animation, and
// starts the panel before each test.
class OptionFanTest : public MenuPanelsPlayerTest
{
protected:
    void SetUp() override
    {
        std::string options;
        // Each option holds a Chosen child with a MeshRenderer. The panel is expected to collect
        // three indicators, and Shown reads the renderer of each.
        for (int i = 1; i <= 3; ++i)
            options += std::string(i > 1 ? "," : "") +
                       Child("Option" + std::to_string(i), "", Child("Chosen", R"({"class": "MeshRenderer"})"));
        // Both items start at y = -4, which the move test uses as its base. The refs itemA, itemB
        // and handle match the ids passed as last arguments to the objects beside the fan.
        const std::string fan = Child("Fan",
                                      Script("OptionFanPanel", R"("MoveSpeed": 2, "Items": [{"ref": "itemA"}, {"ref": "itemB"}], "Handle": {"ref": "handle"})") +
                                          "," + menutest::AnimationOf("FanOpen"),
                                      options) +
                                "," + PlacedChild("ItemA", -3, -4, "", "", "itemA") + "," + PlacedChild("ItemB", 3, -4, "", "", "itemB") + "," +
                                Child("Handle", menutest::AnimationOf("HandleTurn"), Child("Arrow"), "handle");
        // The two clips have different lengths, 0.25 and 0.5 seconds, so the closing test can
        // check each animation against its own end.
        ASSERT_NO_FATAL_FAILURE(Build(fan, {"OptionFanPanel"}, menutest::MoveClip("FanOpen", 0.25f) + "," + menutest::MoveClip("HandleTurn", 0.5f)));
        panel = Begin<Game::OptionFanPanel>("Fan");
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->Indicators->get_Count(), 3);
    }
    // The fallback of -1 tells a missing entry from a stored 0, so a result of 0 means that the
    // panel has written it.
    int Stored() { return Game::ProgressStore::GetInt(Game::OptionFanPanel::GetOptionKey(), -1, Game::ProgressStore::LocalStore, nullptr); }
    // Gives one digit per indicator in list order, 1 where its renderer is enabled. With three
    // options, "010" means that the second marker alone is visible.
    std::string Shown()
    {
        std::string shown;
        for (int i = 0; i < panel->Indicators->get_Count(); ++i)
            shown += panel->Indicators->get_Item(i)->get_gameObject()->get_renderer()->get_enabled() ? '1' : '0';
        return shown;
    }
    float ItemY(int i) { return panel->Items->get_Item(i)->get_transform()->get_position().y; }
    Ref<Game::OptionFanPanel> panel;
};

TEST_F(OptionFanTest, OnlyCodesFortyToFortyTwoPickAnOptionWhichIsStoredForTheLevelAndShownByItsMarkerAlone)
{
    EXPECT_EQ(Stored(), 0) << "a level without a stored option gets 0";
    EXPECT_EQ(Shown(), "000");
    // 39 and 43 are the nearest codes on either side of the accepted range, so an off-by-one at
    // either bound would change the stored option or the markers.
    for (int code : {39, 43})
    {
        Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(code));
        EXPECT_EQ(Stored(), 0) << code;
        EXPECT_EQ(Shown(), "000") << code;
    }
    // The option is the code less 40, so 41 stores 1 and lights the marker at index 1.
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(41));
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Shown(), "010");

    // The value goes straight into the store, past the panel, and Toggle then has it shown. With
    // three options, 7 is limited to index 2, hence "001".
    Game::ProgressStore::SetInt(Game::OptionFanPanel::GetOptionKey(), 7, Game::ProgressStore::LocalStore);
    panel->Toggle();
    EXPECT_EQ(Shown(), "001") << "a stored option past the last shows the last";
}

TEST_F(OptionFanTest, ItemsFanFiveUpAndBackWhileToggleIsIgnoredDuringAMoveAndClosingPlaysBothClipsBackwardsFromTheirEnd)
{
    panel->Toggle();
    EXPECT_TRUE(panel->get_IsOpen());
    EXPECT_TRUE(panel->Moving);
    // Two frames leave the move under way, so the next Toggle arrives while Moving is still true
    // and must not close the fan.
    RunFrames(2);
    panel->Toggle();
    EXPECT_TRUE(panel->get_IsOpen()) << "ignored while the items move";
    // Forty frames are enough for the move to end. Each item then stands five units above its
    // start: -4 + 5 = 1.
    RunFrames(40);
    EXPECT_FALSE(panel->Moving);
    EXPECT_NEAR(ItemY(0), 1.0f, 1e-4f);
    EXPECT_NEAR(ItemY(1), 1.0f, 1e-4f);

    panel->Toggle();
    EXPECT_FALSE(panel->get_IsOpen());
    // The clip times are read straight after Toggle, with no frame run in between. Playing
    // backwards starts them near 0.25 and 0.5, whereas a forward start would leave them near 0.
    Ref<ZelvoEngine::AnimationState> own = panel->get_animation()->get_Item(String::FromUtf8("FanOpen"));
    Ref<ZelvoEngine::AnimationState> handle = panel->Handle->get_animation()->get_Item(String::FromUtf8("HandleTurn"));
    EXPECT_LT(own->get_time(), 0.25f + 1e-4f);
    EXPECT_GT(own->get_time(), 0.2f) << "backwards from the end";
    EXPECT_GT(handle->get_time(), 0.45f);
    RunFrames(40);
    EXPECT_NEAR(ItemY(0), -4.0f, 1e-4f) << "back at the authored place";
}

// Sets up a drawer that covers one item and has a partner with its own animation, and counts the
// hints sent while a test runs.
class DrawerTest : public MenuPanelsPlayerTest
{
protected:
    // Called by each test instead of from SetUp, because the seen flag differs between tests and
    // must be in place before the panel starts.
    void Make(bool seen)
    {
        const std::string drawer = Child("Drawer", Script("DrawerPanel", R"("Items": [{"ref": "covered"}], "Partner": {"ref": "partner"})") +
                                                       "," + menutest::AnimationOf("DrawerOpen"),
                                         Child("Page", R"({"class": "MeshRenderer"})")) +
                                   "," + Child("Partner", menutest::AnimationOf("DrawerButton"), Child("Arrow"), "partner") + "," +
                                   Child("Covered", "", "", "covered");
        ASSERT_NO_FATAL_FAILURE(Build(drawer, {"DrawerPanel"}, menutest::MoveClip("DrawerOpen", 0.5f) + "," + menutest::MoveClip("DrawerButton", 0.5f)));
        // This comes after Build, which sets the progress store, and before Begin, so the panel
        // finds both the flag and the director in its first frame.
        Game::ProgressStore::SetBool(String::FromUtf8(Game::DrawerPanel::kSeenKey), seen, Game::ProgressStore::LocalStore);
        director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        Game::SceneRefs::gameplayDirector = director;
        // The count is static and keeps its value from one test to the next, so it is zeroed
        // before the listener is added.
        hints = 0;
        Game::TypedEventHub<Game::TutorialHint>::AddListener(Game::TypedEventHub<Game::TutorialHint>::Handler::FromFunction(&CountHint));
        panel = Begin<Game::DrawerPanel>("Drawer");
        ASSERT_TRUE(panel);
    }
    // The handler list and the director reference are static and outlive the test. A listener left
    // behind would be joined by a second one in the next Make, and each hint would count twice.
    void TearDown() override
    {
        Game::TypedEventHub<Game::TutorialHint>::handlers = nullptr;
        Game::SceneRefs::gameplayDirector = nullptr;
        director = nullptr;
        MenuPanelsPlayerTest::TearDown();
    }
    // Counts only the drawer's own hint sent with show false; other ids and a hint with show true
    // pass by. It is static because the listener is made from a plain function, which is why the
    // count is static as well.
    static void CountHint(Game::TutorialHint hint)
    {
        if (hint.hintId == Game::DrawerPanel::kHintEvent && !hint.show)
            ++hints;
    }
    // Tells by a lookup by name whether the covered item is visible: the tests rely on Find
    // returning nothing while the panel has it hidden.
    bool Covered() { return static_cast<bool>(ZelvoEngine::GameObject::Find(String::FromUtf8("Covered"))); }
    static int hints;
    Ref<Game::DrawerPanel> panel;
    Ref<Game::GameplayDirector> director;
};
int DrawerTest::hints = 0;

TEST_F(DrawerTest, TwoTogglesInAFrameOpenOnceAndClosingShowsTheItemsOnlyAfterTheBackwardAnimation)
{
    ASSERT_NO_FATAL_FAILURE(Make(true));
    EXPECT_TRUE(Covered());
    // No frame runs between the two calls. If the second were accepted, it would close the drawer
    // again and IsOpen would be false.
    panel->Toggle();
    panel->Toggle();
    EXPECT_TRUE(panel->get_IsOpen()) << "the second toggle sees the animation playing";
    EXPECT_FALSE(Covered()) << "hidden from the moment opening starts";
    RunFrames(40);
    EXPECT_TRUE(panel->get_IsOpen());

    // IsOpen turns false at once, but the covered item stays hidden until the animation has run
    // back. The two states must not be treated as one.
    panel->Toggle();
    EXPECT_FALSE(panel->get_IsOpen());
    Ref<ZelvoEngine::AnimationState> own = panel->get_animation()->get_Item(String::FromUtf8(Game::DrawerPanel::kOwnClip));
    EXPECT_GT(own->get_time(), 0.45f) << "closing runs backwards from the end";
    // Five frames fall short of the half-second clip and forty more outlast it, so the two checks
    // lie on either side of its end.
    RunFrames(5);
    EXPECT_FALSE(Covered()) << "still closing";
    RunFrames(40);
    EXPECT_TRUE(Covered()) << "shown once the closing animation ended";
    EXPECT_EQ(hints, 0) << "a drawer seen before never sends the hint";
}

TEST_F(DrawerTest, TheFirstOpenSendsTheHintOnceThenSnapsShutTheNextFrame)
{
    ASSERT_NO_FATAL_FAILURE(Make(false));
    panel->Toggle();
    EXPECT_EQ(hints, 1);
    EXPECT_TRUE(director->DrawerHintSent);
    // The hint goes out within Toggle itself, while the reset shows one frame later, with the page
    // back at a scale of 0.2.
    RunFrames(1);
    EXPECT_FALSE(panel->get_IsOpen()) << "reset, and the toggle after it is ignored while the opening plays";
    Ref<Transform> page = ChildOf(panel->get_transform(), "Page");
    EXPECT_NEAR(page->get_localScale().x, 0.2f, 1e-6f);
    // Toggles are ignored while the opening plays, so the animation must finish first; otherwise
    // the unchanged count would prove nothing about DrawerHintSent.
    RunFrames(40);
    panel->Toggle();
    EXPECT_EQ(hints, 1) << "once per director";
}

class ButtonRowTest : public MenuPanelsPlayerTest
{
protected:
    // Repeats the steps of Build because the description must also be wrapped with resources. It
    // leaves the row disabled, so that a test can set FlagC before the row starts and picks its
    // buttons.
    void Make()
    {
        std::string prefabs;
        std::vector<std::pair<std::string, std::string>> resources;
        for (const char* name : {"RowButtonShare", "RowButtonMore", "RowButtonScores", "RowButtonAwards"})
        {
            // The widget is written out in full because Script would make it disabled. The same
            // holds for MenuController below, while Row and Reporter go through Script and begin
            // disabled.
            prefabs += std::string(prefabs.empty() ? "" : ",") + Child(name, R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}})", "", name);
            // Maps the path under kResourceFolder to the prefab's id, which is the same as its
            // name.
            resources.push_back({std::string(Game::ButtonRowMenu::kResourceFolder) + name, name});
        }
        const std::string objects = Child("MenuController", R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "MenuController.script"}}})") +
                                    "," + Child("Row", Script("ButtonRowMenu")) + "," + Child("Reporter", Script("AchievementReporter"));
        std::vector<std::string> all = gametest::TouchServiceScripts();
        all.insert(all.end(), {"ButtonRowMenu", "MenuController", "UiWidget", "AchievementReporter"});
        ASSERT_NO_FATAL_FAILURE(Compile(menutest::WithResources(
            gametest::GameDescription(all, gametest::TouchServices() + "," + objects, {}, gametest::TouchAssets(),
                                      gametest::TouchPrefabs() + "," + prefabs),
            resources)));
        ASSERT_NO_FATAL_FAILURE(Start());
        Game::ProgressStore::Store = Game::SaveFileStoreHost::sharedStore;
        localization = gametest::InactiveManager<Game::LocalizationManager>("Localization");
        localization->currentLanguage = String::FromUtf8("en");
        Game::LocalizationManager::instance = localization;
    }
    // The flag, the instances and the handlers are static state. FlagC left on would give the next
    // test's row the compact set even in English.
    void TearDown() override
    {
        Game::GameConfig::Current()->FlagC = false;
        Game::AchievementReporter::instance = nullptr;
        Game::TypedEventHub<Game::LanguageChanged>::handlers = nullptr;
        localization = nullptr;
        Game::LocalizationManager::instance = nullptr;
        MenuPanelsPlayerTest::TearDown();
    }
    // Joins the children's names in sibling order, so a comparison checks which buttons exist and
    // also their order.
    std::string Buttons()
    {
        std::string names;
        Ref<Transform> row = menu->get_transform();
        for (int i = 0; i < row->get_childCount(); ++i)
            names += (names.empty() ? "" : " ") + row->GetChild(i)->get_gameObject()->get_name()->ToUtf8();
        return names;
    }
    // Sends the event only. It leaves localization->currentLanguage alone, so a test that needs
    // both to agree sets that field first.
    void Language(const char* code) { Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(String::FromUtf8(code))); }
    Ref<Game::LocalizationManager> localization;
    Ref<Game::ButtonRowMenu> menu;
};

TEST_F(ButtonRowTest, TheFullSetGivesWayToTheCompactOneForItsLanguageAndTheSameLanguageTwiceDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Make());
    menu = Begin<Game::ButtonRowMenu>("Row");
    ASSERT_TRUE(menu);
    EXPECT_EQ(Buttons(), "RowButtonScores RowButtonAwards RowButtonMore");
    Ref<Game::UiWidget> more = menu->get_transform()->GetChild(2)->get_gameObject()->GetComponent<Game::UiWidget>();
    EXPECT_EQ(more->binding->get_methodName()->ToUtf8(), "OnMoreButton");
    EXPECT_NEAR(menu->get_transform()->GetChild(0)->get_localPosition().z, 3.0f, 1e-6f);

    localization->currentLanguage = String::FromUtf8("zh");
    Language("zh");
    EXPECT_EQ(Buttons(), "RowButtonShare RowButtonMore");
    EXPECT_TRUE(menu->CompactSet);
    // A rebuild would create new widgets, so finding the same object at the same place after the
    // second event shows that the row was left as it was.
    Ref<Game::UiWidget> compactMore = menu->get_transform()->GetChild(1)->get_gameObject()->GetComponent<Game::UiWidget>();
    Language("zh");
    EXPECT_EQ(menu->get_transform()->GetChild(1)->get_gameObject()->GetComponent<Game::UiWidget>().Get(), compactMore.Get())
        << "the same language again rebuilds nothing";
}

TEST_F(ButtonRowTest, WithFlagCEveryLanguageShowsTheCompactSetAndAChangeAwayStillRebuildsItOnce)
{
    ASSERT_NO_FATAL_FAILURE(Make());
    // Set before Begin, because the row builds its first set when it starts. The language is still
    // "en", which without the flag gives the full set.
    Game::GameConfig::Current()->FlagC = true;
    menu = Begin<Game::ButtonRowMenu>("Row");
    EXPECT_EQ(Buttons(), "RowButtonShare RowButtonMore");
    Language("de");
    EXPECT_EQ(Buttons(), "RowButtonShare RowButtonMore");
    EXPECT_TRUE(menu->CompactSet);
}

// The full set's scores and awards buttons reach the controller, which shows the platform's
// leaderboard and achievement screens once each.
TEST_F(ButtonRowTest, TheScoresAndAwardsButtonsShowThePlatformsScreens)
{
    ASSERT_NO_FATAL_FAILURE(Make());
    menu = Begin<Game::ButtonRowMenu>("Row");
    ASSERT_TRUE(menu);
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    // Invokes the binding directly, without a tap. Child 0 is the scores button and child 1 the
    // awards button, and both counters are read after each call, so a button that opened the
    // other's screen would be noticed.
    menu->get_transform()->GetChild(0)->get_gameObject()->GetComponent<Game::UiWidget>()->binding->Invoke();
    EXPECT_EQ(platform->leaderboardScreens, 1);
    EXPECT_EQ(platform->achievementScreens, 0);
    menu->get_transform()->GetChild(1)->get_gameObject()->GetComponent<Game::UiWidget>()->binding->Invoke();
    EXPECT_EQ(platform->achievementScreens, 1);
    EXPECT_EQ(platform->leaderboardScreens, 1);
}
}  // namespace menupanelsplayertests
