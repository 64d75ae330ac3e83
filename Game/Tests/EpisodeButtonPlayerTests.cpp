// Episode buttons in the player: the face they build at start (the level button, the lock of a group
// whose content is not on the device, the new-content badge until the first press, the tint and the
// stars), and the star totals with their corrections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/Menus/LevelButtonBinder.h"
#include "Game/MenusTwo/EpisodeLevels.h"
#include "Game/MenusTwo/SandboxLevels.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace episodebuttonplayertests
{
// Holds the scene's buttons, which start inactive so that the test's game data is in place first.
class ButtonHolder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ButtonHolder, ZelvoEngine::MonoBehaviour)
public:
    // Filled from the refs in the scene's Holder object. Show looks the buttons up here by name,
    // so a button left out of the list cannot be activated.
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> buttons;
};

// The level button's binder as the episode button sets it up: the force flag it was given.
class SetupProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SetupProbe, ZelvoEngine::MonoBehaviour)
public:
    // Static because the probe sits on a prefab copy that the episode button creates itself. SetUp
    // has to clear it, since it outlives each test.
    static std::vector<bool> calls;
    void Setup(bool force) { calls.push_back(force); }
};
std::vector<bool> SetupProbe::calls;
}  // namespace episodebuttonplayertests

MANAGED_REGISTER(episodebuttonplayertests::ButtonHolder, Game::kGameImage, "", "ButtonHolder")
{
    // Registering the field under its name is what lets the scene description fill it.
    MANAGED_FIELD(buttons);
}

MANAGED_REGISTER(episodebuttonplayertests::SetupProbe, Game::kGameImage, "", "SetupProbe")
{
    // The probe is no LevelButtonBinder, so the episode button can reach Setup just through this
    // registered name.
    MANAGED_METHOD(Setup);
}

namespace episodebuttonplayertests
{
using Game::EpisodeButton;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Outlives the single test because the listener is a plain function without state; SetUp empties
// it.
std::vector<int32_t> s_UiEvents;
void RecordUiEvent(Game::UiEvent event) { s_UiEvents.push_back(event.code); }

// Stores stars under the level's name, not its path. Call it before Show: the button writes its
// star text when it starts, so a later rating would not appear in it.
void Rate(const std::string& level, int32_t stars)
{
    ProgressStore::SetInt(S(level + Game::ProgressKeys::kRatingSuffix), stars, ProgressStore::LocalStore);
}

// A button of the group with its face children and the given button fields.
std::string Button(const std::string& name, const std::string& fields, bool widget = false,
                   const std::string& levelButton = "LevelButtonPrefab")
{
    // The object starts inactive, so its Start waits for Show. Its id is the name plus "Button",
    // which the holder's refs rely on, and the child names BadgeSlot, Stars and the name plus
    // "Extra" are the paths the tests look up. Pass the fields without a leading comma, as it is
    // added here when they are not empty.
    return R"({"name": ")" + name + R"(", "id": ")" + name + R"(Button", "fields": {"m_IsActive": false},
          "components": [{"class": "Transform"},
          {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "EpisodeButton.script"},
              "newBadgePrefab": {"ref": "BadgePrefab"}, "buttonPrefab": {"ref": ")" + levelButton + R"("},
              "lockPrefab": {"ref": "LockPrefab"}, "tint": [0.25, 0.5, 0.75, 1],
              "hideWhenLocked": [{"ref": ")" + name + R"(Extra"}])" + (fields.empty() ? "" : ", " + fields) + "}}" +
           (widget ? R"(, {"class": "BoxCollider"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}})" : "") +
           R"(], "children": [{"name": "BadgeSlot"}, {"name": ")" + name + R"(Extra", "id": ")" + name + R"(Extra"},
              {"name": "Face", "components": [{"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "faceMaterial"}]}}]},
              {"name": "Stars", "components": [)" + menutest::TextMeshComponents("", "font") + "]}]}";
}

// Builds one scene with all the buttons inactive, then lets each test store its ratings and wake
// the buttons it needs. Data has to be in place before a button starts, since group name, lock,
// badge and stars are settled in its first frame. SetUp and TearDown also manage the statics
// shared between tests: stores, game data, configuration flags and event handlers.
class EpisodeButtonPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        SetupProbe::calls.clear();
        s_UiEvents.clear();
        // Added by hand as the one listener of these tests; TearDown drops it again, or each test
        // would add another and events would be recorded more than once.
        Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromFunction(&RecordUiEvent));
        // Open and OpenAgain share a group, so what one stores can be seen on the other. Named
        // gives just an episode index, and Collection and Sandbox just a kind, so these three have
        // to work out their group name themselves.
        const std::vector<std::pair<std::string, std::string>> buttons = {
            {"Locked", R"("groupName": "second", "episodeIndex": 1)"},
            {"Open", R"("groupName": "first", "episodeIndex": 0)"},
            {"OpenAgain", R"("groupName": "first", "episodeIndex": 0)"},
            {"Collection", R"("groupKind": 3)"},
            {"Named", R"("episodeIndex": 2)"},
            {"Sandbox", R"("groupKind": 2)"},
            {"Bound", R"("groupName": "first", "episodeIndex": 0)"},
        };
        std::string objects;
        std::string refs;
        for (const auto& [name, fields] : buttons)
        {
            // Locked and Bound get a widget because their tests look at it: the first must lose
            // it, the second must have its press rebound. Bound also takes the real binder, while
            // the others place the probe. Each object is prefixed with a comma because the list is
            // appended behind the Holder.
            objects += "," + Button(name, fields, name == "Locked" || name == "Bound",
                                    name == "Bound" ? "BinderPrefab" : "LevelButtonPrefab");
            refs += std::string(refs.empty() ? "" : ",") + R"({"ref": ")" + name + "Button\"}";
        }
        // The registry's order: entry 0 is episode 0, entry 2 episode 1, entry 3 episode 2.
        const std::string registry = gametest::ScriptObject("Registry", "ContentBundles",
                                                            R"("entries": [{"name": "first", "location": "built-in"},
                                                                {"name": "unused", "location": "x"}, {"name": "second", "location": ""},
                                                                {"name": "third", "location": "built-in"}])");
        // The Holder refers to buttons that come later in the text; the refs go by id, not by
        // position.
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Loader", "DirectorSceneLoader") + "," + registry + "," +
                                  gametest::ScriptObject("Holder", "ButtonHolder", R"("buttons": [)" + refs + "]") + objects;
        const std::string prefabs = R"({"name": "BadgePrefab", "id": "BadgePrefab", "components": [{"class": "Transform"}]},
            {"name": "LockPrefab", "id": "LockPrefab", "components": [{"class": "Transform"}]},
            {"name": "LevelButtonPrefab", "id": "LevelButtonPrefab", "components": [{"class": "Transform"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SetupProbe.script"}}}]},
            {"name": "BinderPrefab", "id": "BinderPrefab", "components": [{"class": "Transform"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "LevelButtonBinder.script"}}}]})";
        // A fatal assertion inside a helper leaves just that helper. The wrapper makes SetUp stop
        // as well, so that nothing starts from a bundle that failed to compile.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"SaveFileStoreHost", "DirectorSceneLoader", "ContentBundles", "ButtonHolder", "SetupProbe", "EpisodeButton", "UiWidget", "LevelButtonBinder"}, scene, {},
            menutest::FontAsset("font", 16) + "," +
menutest::PlainMaterial("faceMaterial"),
            prefabs)));
        // The store is opened before the player starts, so scripts already find it in their first
        // frame.
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        ASSERT_NO_FATAL_FAILURE(Start());
        // The scene's loader and settings start in this frame. The buttons are inactive and do
        // not, which leaves room to create the data after it.
        RunFrames(1);
        MakeData();
    }
    void TearDown() override
    {
        // Quitting comes before the statics are cleared, because scripts may still use them while
        // they shut down. It also puts exceptions logged during shutdown within reach of the check
        // below.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        ProgressStore::Store = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        // The last test switches this flag on; left set, it would change which levels count as
        // locked in later tests.
        Game::GameConfig::Current()->FlagC = false;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
    }
    // Fills the game data the buttons read and publishes it in SceneRefs. It creates game objects,
    // so the player has to be running, and it has to finish before the first Show.
    void MakeData()
    {
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->episodes = managed::New<Game::GameDataRegistry::Episodes>();
        // At three stars a level the episodes total 9, 6 and 120, so a wrong episode shows in the
        // star text.
        for (int levels : {3, 2, 40})
        {
            Ref<Game::LevelList> episode = managed::New<Game::LevelList>();
            // The episode is added after this loop, so the current count is its own index: the
            // names run e0-0 to e0-2, then e1-0 and e1-1, and so on.
            for (int i = 0; i < levels; ++i)
                episode->content->Add(managed::New<Game::LevelInfo>(S("e" + std::to_string(data->episodes->get_Count()) + "-" + std::to_string(i))));
            data->episodes->Add(episode);
        }
        data->episodeLevels = ZelvoEngine::GameObject::Create(S("LevelData"))->AddComponent<Game::EpisodeLevels>();
        // These entries carry a path and no name. Ratings are found by the scene name within it,
        // so "Levels/One_1" is rated as "One".
        for (const char* path : {"Levels/One_1", "Levels/Two_2"})
        {
            Ref<Game::LevelInfo> level = managed::New<Game::LevelInfo>();
            level->path = S(path);
            data->episodeLevels->levels->Add(level);
        }
        data->sandboxLevels = managed::New<Game::SandboxLevels>();
        // The first element spells out its pair type so that the list's element type can be
        // deduced. The totals 3 and 6 differ on purpose: counting three stars for each level would
        // give 6, not the 9 the button has to show.
        for (const auto& [path, total] : {std::pair<const char*, int32_t>{"Sandbox/Free_1", 3}, {"Sandbox/Wide_2", 6}})
        {
            Ref<Game::SandboxLevel> level = managed::New<Game::SandboxLevel>();
            level->path = S(path);
            level->starTotal = total;
            data->sandboxLevels->levels->Add(level);
        }
        // Published last, when the lists are complete.
        Game::SceneRefs::gameData = data;
    }
    // Activates the scene's button of that name; its Start runs in the next frame.
    Ref<EpisodeButton> Show(const std::string& name)
    {
        Ref<ButtonHolder> holder = Find<ButtonHolder>("Holder");
        for (int32_t i = 0; i < holder->buttons->get_Count(); ++i)
            if (holder->buttons->get_Item(i)->get_name()->ToUtf8() == name)
            {
                holder->buttons->get_Item(i)->SetActive(true);
                // Activation alone does not build the face; this frame runs Start, so the returned
                // button is ready to be checked.
                RunFrames(1);
                return holder->buttons->get_Item(i)->GetComponent<EpisodeButton>();
            }
        // An unknown name gives null, which is why the tests assert the result before using it.
        return nullptr;
    }
    // The path may go down several levels with a slash, and a placed prefab is found under its
    // name with "(Clone)" added. Nothing found gives null, so the tests use the same call to show
    // that a lock or badge is absent.
    static Ref<ZelvoEngine::Transform> Child(const Ref<EpisodeButton>& button, const char* path)
    {
        return button->get_transform()->Find(S(path));
    }
    static void ExpectAt(const Ref<ZelvoEngine::Transform>& placed, float x, float y)
    {
        const ZelvoEngine::Vector3 at = placed->get_localPosition();
        EXPECT_FLOAT_EQ(at.x, x);
        EXPECT_FLOAT_EQ(at.y, y);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
    }
    // Gives the text in the form earned/total. The button must have its Stars child with a text
    // mesh, as Button gives to each of them.
    static std::string Stars(const Ref<EpisodeButton>& button)
    {
        return Child(button, "Stars")->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8();
    }
};

TEST_F(EpisodeButtonPlayerTest, AGroupWhoseContentIsMissingIsLockedCannotBePressedAndShowsNoBadge)
{
    // Its group "second" is in the registry but has an empty location, which is what marks the
    // content as missing.
    Ref<EpisodeButton> button = Show("Locked");
    ASSERT_TRUE(button);
    Ref<ZelvoEngine::Transform> lock = Child(button, "LockPrefab(Clone)");
    ASSERT_TRUE(lock);
    ExpectAt(lock, 0, -0.5f);
    EXPECT_FALSE(button->GetComponent<Game::UiWidget>()) << "its widget is gone";
    // This child is the one listed in hideWhenLocked.
    EXPECT_FALSE(Child(button, "LockedExtra")->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Child(button, "BadgeSlot/BadgePrefab(Clone)")) << "never a badge";
    // Stars are shown even while locked: episode 1 has two levels, 2 * 3 = 6, and none is rated.
    EXPECT_EQ(Stars(button), "0/6");
}

TEST_F(EpisodeButtonPlayerTest, AnOpenGroupShowsItsFaceAndItsBadgeGoesAfterTheFirstPress)
{
    Rate("e0-0", 2);
    Rate("e0-1", 3);
    // A rating in another episode that must not be counted: the expected 5 is 2 + 3 from episode 0
    // alone, out of 3 * 3 = 9.
    Rate("e1-0", 3);
    Ref<EpisodeButton> button = Show("Open");
    ASSERT_TRUE(button);
    EXPECT_FALSE(Child(button, "LockPrefab(Clone)"));
    EXPECT_TRUE(Child(button, "OpenExtra")->get_gameObject()->get_activeSelf());
    Ref<ZelvoEngine::Transform> badge = Child(button, "BadgeSlot/BadgePrefab(Clone)");
    ASSERT_TRUE(badge) << "new content on the first visit";
    ExpectAt(badge, 0, 0);
    Ref<ZelvoEngine::Transform> levelButton = Child(button, "LevelButtonPrefab(Clone)");
    ASSERT_TRUE(levelButton);
    ExpectAt(levelButton, 0, -0.5f);
    // Comparing the whole list also proves that Setup was called exactly once.
    EXPECT_EQ(SetupProbe::calls, std::vector<bool>{false}) << "its binder is set up without forcing";
    EXPECT_EQ(Stars(button), "5/9");

    // The press is called directly with the scene name, since this button has no widget to go
    // through.
    button->OnPressed(S("EpisodeOneLevels"));
    RunFrames(1);
    Ref<directortest::DirectorSceneLoader> loader = Find<directortest::DirectorSceneLoader>("Loader");
    ASSERT_TRUE(loader);
    // Asserted because the next line reads the first element.
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0].first, "EpisodeOneLevels");
    // The default is true, so reading false proves that the press wrote the record. The key is
    // built from the group's name and not the button's.
    EXPECT_FALSE(ProgressStore::GetBool(S(std::string("first") + EpisodeButton::kNewContentSuffix), true, ProgressStore::LocalStore, nullptr));
    // The choice goes to the save file store, not the progress store, and holds the button
    // object's name, not the group's.
    Ref<String> chosen = Game::SaveFileStoreHost::GetString(S(Game::EpisodeFlipCarousel::kChosenNameKey), nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ToUtf8(), "Open") << "the carousel reopens at this button";

    // A second button of the same group stands for the next visit, because Start runs once per
    // object and the first button could not build its face again.
    Ref<EpisodeButton> again = Show("OpenAgain");
    ASSERT_TRUE(again);
    EXPECT_FALSE(Child(again, "BadgeSlot/BadgePrefab(Clone)")) << "the next visit shows no badge";
}

TEST_F(EpisodeButtonPlayerTest, TheLevelCollectionTheSandboxAndTheRegistrysEpisodeNamesGiveTheGroupAndItsStars)
{
    // The names come from the paths "Levels/One_1" and "Levels/Two_2"; 1 + 2 gives 3 out of 2 * 3.
    Rate("One", 1);
    Rate("Two", 2);
    Ref<EpisodeButton> collection = Show("Collection");
    ASSERT_TRUE(collection);
    // The scene gave no group name here, so the text was filled in from the group kind.
    EXPECT_EQ(collection->groupName->ToUtf8(), EpisodeButton::kLevelCollectionGroupName);
    EXPECT_EQ(Stars(collection), "3/6") << "stars by the entries' scene names";
    EXPECT_TRUE(Child(collection, "LockPrefab(Clone)")) << "not in the registry: locked";

    Ref<EpisodeButton> named = Show("Named");
    ASSERT_TRUE(named);
    // The entry "unused" takes up a place in the registry but no episode number, so entries 0, 2
    // and 3 are episodes 0, 1 and 2. Using the index directly would give "second", which is
    // locked.
    EXPECT_EQ(named->groupName->ToUtf8(), "third") << "episode 2 is the registry's entry 3";
    EXPECT_FALSE(Child(named, "LockPrefab(Clone)"));
    // All 40 levels count here, 40 * 3 = 120, with no extra block taken off.
    EXPECT_EQ(Stars(named), "0/120");

    Rate("Wide", 2);
    Ref<EpisodeButton> sandbox = Show("Sandbox");
    ASSERT_TRUE(sandbox);
    EXPECT_EQ(sandbox->groupName->ToUtf8(), EpisodeButton::kSandboxGroupName);
    // The total adds up each level's own starTotal, 3 + 6 = 9.
    EXPECT_EQ(Stars(sandbox), "2/9") << "the sandbox levels' own star totals";
}

TEST_F(EpisodeButtonPlayerTest, StarTotalsTakeTheExtraBlocksOffOnlyAboveTheirSizes)
{
    struct Case
    {
        int levels;
        bool first, second;
        int total;
    };
    // Each flag takes off 45 stars, the worth of 15 levels, but the first deduction needs at least
    // 30 levels and the second at least 45. With 50 levels both give 150 - 90 = 60; with 40 levels
    // both give 120 - 45 = 75, the same as one flag; with 29 levels the 87 stays as it is. The
    // rows at 29, 30, 45 and 46 hold the edges.
    const Case cases[] = {
        {40, false, false, 120}, {40, true, false, 75}, {40, true, true, 75}, {40, false, true, 75},
        {50, true, true, 60},    {50, true, false, 105}, {30, false, true, 45}, {30, true, false, 45},
        {29, false, false, 87},  {29, true, false, 87}, {29, false, true, 87}, {29, true, true, 87},
        {45, true, true, 45},    {46, true, true, 48},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EpisodeButton::CorrectedTotal(3 * c.levels, c.first, c.second), c.total)
            << c.levels << " levels " << c.first << c.second;
}

TEST_F(EpisodeButtonPlayerTest, TheLevelButtonTakesOverThePressOnlyWhileTheFirstLevelIsLockedOrWhenForced)
{
    Ref<EpisodeButton> button = Show("Bound");
    ASSERT_TRUE(button);
    Ref<ZelvoEngine::Transform> placed = Child(button, "BinderPrefab(Clone)");
    ASSERT_TRUE(placed);
    // The binder was set up without forcing while the button started. With no locked level to
    // announce it switched its own object off and left the widget alone.
    EXPECT_FALSE(placed->get_gameObject()->get_activeSelf()) << "outside the progression mode no level is locked";
    Ref<Game::UiWidget> widget = button->GetComponent<Game::UiWidget>();
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->get_Binding()->get_target()) << "the episode button keeps its press";

    Ref<Game::LevelButtonBinder> binder = placed->GetComponent<Game::LevelButtonBinder>();
    // Forcing binds the widget to the binder's object whether or not the level is locked.
    binder->Setup(true);
    EXPECT_EQ(widget->get_Binding()->get_target().Get(), placed->get_gameObject().Get()) << "forced";
    EXPECT_EQ(widget->get_Binding()->get_methodName()->ToUtf8(), "OnPressed");
    // Runs the whole chain once: the widget calls OnPressed on the binder, which sends the event
    // that RecordUiEvent keeps.
    widget->Activate();
    EXPECT_EQ(s_UiEvents, std::vector<int32_t>{31}) << "the press shows the interface's locked-level notice";

    // In the progression mode with the episode's progress at its first step the first level is locked:
    // the binder binds by itself.
    Game::GameConfig::Current()->FlagC = true;
    // Has to be stored before the Setup call below, which reads the progress to decide whether the
    // first level is locked.
    ProgressStore::SetEpisodeProgress(0, 1);
    // Puts the object back on after the first set-up had switched it off, so that the check below
    // shows whether this Setup leaves it on.
    placed->get_gameObject()->SetActive(true);
    // Removes the forced binding from above; otherwise the target would still match even if
    // Setup(false) bound nothing.
    widget->get_Binding()->Clear();
    binder->Setup(false);
    EXPECT_TRUE(placed->get_gameObject()->get_activeSelf());
    EXPECT_EQ(widget->get_Binding()->get_target().Get(), placed->get_gameObject().Get());
}
}  // namespace episodebuttonplayertests
