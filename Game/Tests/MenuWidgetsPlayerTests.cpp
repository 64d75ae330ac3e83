// Small menu widgets and the unlock progress pop-up in the player: the grid of the children that
// show, the counter label's id, the slide's ping-pong, and the pop-up's last-step content, its count
// tokens with the collapsed range, and its back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/UnlockProgressPopup.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameTags.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/MenusTwo/ActiveChildGrid.h"
// The grid's header needs the page dot class whole.
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/MenusTwo/LevelMarkerAligner.h"
#include "Game/MenusTwo/MenuWidgets.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/TrayItem.h"
#include "Game/Utility/UiEventHub.h"
#include "Runtime/Input/InputManager.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "Game/Services/AltMaterialSet.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace menuwidgetsplayertests
{
using Game::ActiveChildGrid;
using Game::UnlockProgressPopup;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// A child of the grid: active or not, its renderer (on a grandchild when `nested`) enabled or not.
std::string GridChild(const std::string& name, bool active, bool rendererOn, bool nested = false)
{
    // The flag sits on the renderer and not on the object, so a child can be active and still show
    // nothing.
    const std::string renderer = R"({"class": "MeshRenderer", "fields": {"m_Enabled": )" + std::string(rendererOn ? "true" : "false") + "}}";
    return R"({"name": ")" + name + R"(", "fields": {"m_IsActive": )" + (active ? "true" : "false") +
           R"(}, "components": [{"class": "Transform"})" + (nested ? "" : "," + renderer) + "]" +
           (nested ? R"(, "children": [{"name": ")" + name + R"(Art", "components": [{"class": "Transform"}, )" + renderer + "]}]" : "") +
           "}";
}

// Compiles one scene for every test, holding the grid, two counter labels, the slide and the event
// hub, with the pop-up as a prefab reached through the resource table. Tests find the scene's
// objects by name, so renaming one in SetUp breaks the lookups below. The store, the level context
// and the event hubs are static and outlive a test's player, which is why TearDown resets them.
class MenuWidgetsPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        std::string children;
        // Cell1 alone carries its renderer on a grandchild, so a count of eight proves that the
        // search goes below the direct children.
        for (int i = 0; i < 8; ++i)
            children += std::string(i ? "," : "") + GridChild("Cell" + std::to_string(i), true, true, i == 1);
        // Take no cell: inactive, or with every renderer off.
        children += "," + GridChild("Hidden", false, true) + "," + GridChild("Dark", true, false) + "," + GridChild("DarkBelow", true, false, true);
        // The cell size of 2 by 3 differs in its two directions, so a mix-up of width and height
        // would show in the positions the grid test expects.
        const std::string grid = R"({"name": "Grid", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ActiveChildGrid.script"}, "mode": 0,
                  "cellWidth": 2, "cellHeight": 3, "columns": 4, "twoRows": true}}], "children": [)" + children + "]}";
        // The label starts as "-", which no count produces, so a test can tell an untouched label
        // from one that was written to. Its id 7 differs from the 9 of the second label, so each
        // can serve as the other's foreign id.
        const std::string label = R"({"name": "Button", "components": [{"class": "Transform"}], "children": [
              {"name": "Count", "components": [)" + menutest::TextMeshComponents("-", "font") + R"(,
                  {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "CounterLabel.script"}, "counterId": 7}}]}]})";
        // A counter on a button whose icon takes the alternative set's looks.
        const std::string altLabel = R"({"name": "AltButton", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TrayItem.script"}}}], "children": [
              {"name": "AltIcon", "id": "altIcon", "components": [{"class": "Transform"},
                  {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "altStart"}]}}]},
              {"name": "AltCount", "components": [)" + menutest::TextMeshComponents("-", "font") + R"(,
                  {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "CounterLabel.script"}, "counterId": 9}}]}]})";
        std::string looks;
        // The four set materials use their id as their name as well. The starting material has the
        // id altStart but the name alt_start, and the tests compare names.
        for (const char* name : {"altStart", "alt_empty_plain", "alt_empty_lit", "alt_full_plain", "alt_full_lit"})
            looks += std::string(R"(,{"class": "Material", "id": ")") + name + R"(", "fields": {"m_Name": ")" +
                     (std::string(name) == "altStart" ? "alt_start" : name) + R"("}})";
        const std::string altSet = R"(,{"class": "MonoBehaviour", "id": "altSet", "fields": {"m_Script": {"ref": "AltMaterialSet.script"},
              "materials": [{"ref": "alt_empty_plain"}, {"ref": "alt_empty_lit"}],
              "materialsSecond": [{"ref": "alt_full_plain"}, {"ref": "alt_full_lit"}]}})";
        const std::string slide = gametest::ScriptObject("Slide", "PingPongSlide");
        std::string content;
        // The children are made from the pop-up's own list of names, so the prefab follows when
        // that list changes.
        for (const char* name : UnlockProgressPopup::kDefaultContent)
            content += std::string(content.empty() ? "" : ",") + R"({"name": ")" + name + "\"}";
        // The three Final objects start inactive and stand beside Content, not in it. A test that
        // finds them active therefore knows the pop-up switched them on.
        const std::string popup = R"({"name": "PopupPrefab", "id": "popupPrefab", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UnlockProgressPopup.script"}}}],
            "children": [{"name": "Content", "children": [)" + content + R"(]},
              {"name": "FinalStep", "fields": {"m_IsActive": false}}, {"name": "FinalTitle", "fields": {"m_IsActive": false}},
              {"name": "FinalIcon", "fields": {"m_IsActive": false}},
              {"name": "Text", "components": [)" + menutest::TextMeshComponents("levels {open}-{target}", "font") + "]}]}";
        const std::string scene = gametest::ScriptObject("Hub", "UiEventHub") + "," + grid + "," + label + "," + altLabel + "," + slide;
        // The resource paths come from the classes' own constants, and the ids must match those
        // given to the prefab and the material set above. A failed compile ends SetUp here, before
        // anything is started.
        ASSERT_NO_FATAL_FAILURE(Compile(menutest::WithResources(
            gametest::GameDescription({"UiEventHub", "ActiveChildGrid", "CounterLabel", "PingPongSlide", "UnlockProgressPopup",
                                       "TrayItem", "AltMaterialSet"},
                                      scene, {}, menutest::FontAsset("font", 16) + looks + altSet, popup),
            {{UnlockProgressPopup::kPrefabPath, "popupPrefab"}, {Game::AltMaterialSet::kResourcePath, "altSet"}})));
        // The store gets a file in this test's own bundle and is opened before the player starts,
        // so scripts that run in the first frame already have it.
        Game::ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        ASSERT_NO_FATAL_FAILURE(Start());
        // One frame lets the scene's scripts start; the grid test reads the resulting cell
        // positions without asking for a layout first.
        RunFrames(1);
    }
    void TearDown() override
    {
        // The log is checked after quitting, so an exception thrown during shutdown fails the test
        // too. The handlers are dropped last, since they would otherwise carry over into the next
        // test's player.
        Game::LevelContext::instance = nullptr;
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::ProgressStore::Store = nullptr;
        Game::UiEventHub::buttonListeners = nullptr;
        Game::UiEventHub::receiverCount = 0;
        Game::TypedEventHub<Game::CounterValueChanged>::handlers = nullptr;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
    }
    Ref<GameObject> Object(const std::string& name) { return GameObject::Find(S(name)); }
    // An episode of that many levels as the current one, with that many open.
    void Episode(int levels, int open)
    {
        // The context is made on the first call and reused afterwards, so a test can change the
        // numbers by calling again; clearing the level list below keeps the earlier levels from
        // adding up.
        if (!Game::LevelContext::instance)
            Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        Ref<Game::LevelContext> context = Game::LevelContext::instance;
        // The same index 2 is used for the stored progress below and for the registry's episode in
        // the marker test, so the three have to change together.
        context->episodeIndex = 2;
        context->episodeLevels->Clear();
        for (int i = 0; i < levels; ++i)
            context->episodeLevels->Add(managed::New<Game::LevelInfo>(S("l" + std::to_string(i))));
        Game::ProgressStore::SetEpisodeProgress(2, open);
    }
    // Looks among the root's direct children first and then under Content. It reads the object's
    // own active flag, whatever its parents' state, and a name found in neither place counts as
    // not active.
    static bool Active(const Ref<GameObject>& root, const char* name)
    {
        Ref<ZelvoEngine::Transform> found = root->get_transform()->Find(S(name));
        if (!found)
            found = root->get_transform()->Find(S(std::string("Content/") + name));
        return found && found->get_gameObject()->get_activeSelf();
    }
};

TEST_F(MenuWidgetsPlayerTest, TwoRowsOfFourTakeThreeColumnsForFiveChildrenAndHiddenChildrenTakeNoCell)
{
    Ref<ActiveChildGrid> grid = Object("Grid")->GetComponent<ActiveChildGrid>();
    ASSERT_TRUE(grid);
    // The references are kept because the cases below switch the cells off and on again.
    std::vector<Ref<GameObject>> cells;
    for (int k = 0; k < 8; ++k)
        cells.push_back(Object("Cell" + std::to_string(k)));
    EXPECT_EQ(grid->CountVisible(), 8) << "inactive and dark children do not count; a renderer below counts";
    EXPECT_EQ(grid->GetColumns(), 4);
    // Cells laid out in child order, the hidden ones skipped.
    for (int k = 0; k < 8; ++k)
    {
        // In this mode the first cell lies at the origin and rows grow towards positive y: cell 5
        // is in column 1 of row 1, at x = 2 and y = 3. Cell1 must take its place here like the
        // others although its renderer is on a grandchild.
        const Vector3 at = cells[k]->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(at.x, 2.0f * (k % 4)) << k;
        EXPECT_FLOAT_EQ(at.y, 3.0f * (k / 4)) << k;
    }
    // Five, three and one children give half their number, rounded up, as columns: 3, 2 and 1. Six
    // is the case to watch, as it keeps the full four columns and not three.
    const struct
    {
        int visible, columns;
    } cases[] = {{8, 4}, {6, 4}, {5, 3}, {3, 2}, {1, 1}};
    for (const auto& c : cases)
    {
        for (int k = 0; k < 8; ++k)
            cells[k]->SetActive(k < c.visible);
        EXPECT_EQ(grid->CountVisible(), c.visible);
        EXPECT_EQ(grid->GetColumns(), c.columns) << c.visible << " children";
    }
    // Five children centred on three columns: rows of three and two.
    grid->mode = ActiveChildGrid::kCentred;
    for (int k = 0; k < 8; ++k)
        cells[k]->SetActive(k < 5);
    // The layout is asked for directly, so the positions can be read without running a frame.
    grid->Layout();
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(grid->ItemsInRow(0), 3);
    EXPECT_EQ(grid->ItemsInRow(1), 2);
    // Each row is centred by itself: three cells 2 wide lie at -2, 0 and 2, the remaining two at
    // -1 and 1. Two rows 3 high lie at 1.5 and -1.5, and here the first row is the upper one,
    // unlike in the mode tested above.
    const float xs[] = {-2, 0, 2, -1, 1};
    const float ys[] = {1.5f, 1.5f, 1.5f, -1.5f, -1.5f};
    for (int k = 0; k < 5; ++k)
    {
        const Vector3 at = cells[k]->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(at.x, xs[k]) << k;
        EXPECT_FLOAT_EQ(at.y, ys[k]) << k;
    }
}

TEST_F(MenuWidgetsPlayerTest, ACounterLabelShowsOnlyTheCountsOfItsId)
{
    Ref<ZelvoEngine::TextMesh> text = Object("Button")->get_transform()->Find(S("Count"))->GetComponent<ZelvoEngine::TextMesh>();
    Game::TypedEventHub<Game::CounterValueChanged>::Send(Game::CounterValueChanged(3, 12));
    EXPECT_EQ(text->get_text()->ToUtf8(), "-") << "another id";
    Game::TypedEventHub<Game::CounterValueChanged>::Send(Game::CounterValueChanged(7, 12));
    EXPECT_EQ(text->get_text()->ToUtf8(), "12");
    Object("Button")->SetActive(false);
    // The id matches this time, so the label's being inactive is the one thing that can keep the 5
    // out of its text.
    Game::TypedEventHub<Game::CounterValueChanged>::Send(Game::CounterValueChanged(7, 5));
    EXPECT_EQ(text->get_text()->ToUtf8(), "12") << "a disabled label stops listening";
}

TEST_F(MenuWidgetsPlayerTest, ACounterLabelGivesAnAlternativeIconTheAlternativeSetsLooks)
{
    Ref<GameObject> iconObject = Object("AltButton")->get_transform()->Find(S("AltIcon"))->get_gameObject();
    // The icon is handed to the tray item at run time, as the scene data names none. The check
    // that follows shows that this alone leaves the starting material in place.
    Object("AltButton")->GetComponent<Game::TrayItem>()->set_Icon(iconObject);
    Ref<ZelvoEngine::Renderer> icon = iconObject->GetComponent<ZelvoEngine::Renderer>();
    auto material = [&icon]() { return icon->get_sharedMaterial()->get_name()->ToUtf8(); };
    EXPECT_EQ(material(), "alt_start");
    Game::TypedEventHub<Game::CounterValueChanged>::Send(Game::CounterValueChanged(9, 3));
    EXPECT_EQ(material(), "alt_full_lit") << "a count: entry 1 of the second list";
    // The zero comes after a count on purpose: the icon has to go back from the second list to the
    // first, not just leave its starting material.
    Game::TypedEventHub<Game::CounterValueChanged>::Send(Game::CounterValueChanged(9, 0));
    EXPECT_EQ(material(), "alt_empty_lit") << "none: entry 1 of the first list";
    Game::TypedEventHub<Game::CounterValueChanged>::Send(Game::CounterValueChanged(7, 5));
    EXPECT_EQ(material(), "alt_empty_lit") << "another id";
}

TEST_F(MenuWidgetsPlayerTest, ALevelMarkerLinesUpWithTheGridAndReportsItsCompletedLevel)
{
    Ref<GameObject> lens = GameObject::Create(S("MenuCamera"));
    // The tag and the grid object's name below are taken from the game's constants, since the
    // aligner is given no reference to either object.
    lens->set_tag(S(Game::kInterfaceCameraTag));
    lens->AddComponent<ZelvoEngine::Camera>()->set_orthographic(true);
    Ref<Game::LevelGridScreen> grid =
        GameObject::Create(S(Game::LevelMarkerAligner::kGridObjectName))->AddComponent<Game::LevelGridScreen>();
    Ref<GameObject> marker = GameObject::Create(S("Marker"));
    // The marker is inactive before the aligner is added, so the component's start-up callbacks do
    // not run and the test alone decides when Align and Report happen.
    marker->SetActive(false);
    marker->get_transform()->set_localPosition(Vector3(-3, 2, 5));
    Ref<Game::LevelMarkerAligner> aligner = marker->AddComponent<Game::LevelMarkerAligner>();
    aligner->Align();
    ASSERT_TRUE(grid->camera) << "the grid's camera, found before the grid's own start";
    // Align may replace x only; y and z have to keep the 2 and 5 set above.
    const Vector3 at = marker->get_transform()->get_localPosition();
    EXPECT_FLOAT_EQ(at.x, grid->GetGridLeftEdge());
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 5.0f);
    // No frame has run since the grid was created, and destroying it here keeps its own start from
    // running later in this bare scene.
    ZelvoEngine::Object::DestroyImmediate(grid->get_gameObject().Get());

    std::vector<int32_t> sent;
    Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(
        this, [&sent](Game::UiEvent event) { sent.push_back(event.code); }));
    Episode(3, 3);
    Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
        ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
    data->episodes = managed::New<Game::GameDataRegistry::Episodes>();
    // The registry's names carry the episode and the level, as in e2l1, while the context's own
    // levels are called l0 to l2. The completed name thus exists only in the registry, and a
    // report proves that the level was looked up there.
    for (int e = 0; e < 3; ++e)
    {
        Ref<Game::LevelList> episode = managed::New<Game::LevelList>();
        for (int i = 0; i < 3; ++i)
            episode->content->Add(managed::New<Game::LevelInfo>(S("e" + std::to_string(e) + "l" + std::to_string(i))));
        data->episodes->Add(episode);
    }
    Game::LevelContext::instance->gameData = data;
    Game::ProgressStore::MarkLevelCompleted(S("e2l1"));
    // Level numbers count from 1, so number 2 stands for index 1, the completed e2l1. With three
    // levels in the episode, 0 and 4 are the first numbers outside the range on either side.
    const std::pair<int32_t, bool> cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, false}};
    for (auto [number, reports] : cases)
    {
        // The listener keeps adding to the list, so each case starts from an empty one; otherwise
        // the report for level 2 would still be there for level 3.
        sent.clear();
        aligner->levelNumber = number;
        aligner->Report();
        EXPECT_EQ(sent, reports ? std::vector<int32_t>{Game::LevelMarkerAligner::kLevelDoneEvent} : std::vector<int32_t>{})
            << "level " << number << ": only the completed one; 0 and numbers past the episode name none";
    }
    ZelvoEngine::Object::DestroyImmediate(lens.Get());
}

TEST_F(MenuWidgetsPlayerTest, TheSlideRunsFromZeroToFourteenAndBackInTwentyEightSeconds)
{
    // The position follows a triangle with a period of 28: at 21 it is 28 - 21 = 7 on the way
    // back, and 35 repeats 7. Negative times mirror the positive ones, so -7 gives 7 as well.
    const std::pair<float, float> cases[] = {{0, 0}, {7, 7}, {14, 14}, {21, 7}, {28, 0}, {35, 7}, {-7, 7}, {-14, 14}};
    for (auto [time, x] : cases)
        EXPECT_NEAR(Game::PingPongSlide::SlideX(time), x, 1e-4f) << time;
}

TEST_F(MenuWidgetsPlayerTest, ThePopupShowsItsLastStepWhenFewerThanTenRegularLevelsAreClosed)
{
    // Of the 45 levels 36 are regular. With 6 open, 30 are still closed, so the default content
    // stays; with the 30 open used further down, 6 are closed, fewer than ten, and the last step
    // shows.
    Episode(45, 6);
    Ref<GameObject> popup = UnlockProgressPopup::Create();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->get_name()->ToUtf8(), UnlockProgressPopup::kInstanceName);
    EXPECT_TRUE(Active(popup, "StepRange")) << "36 regular levels, 6 open: the default content";
    EXPECT_FALSE(Active(popup, "FinalStep"));
    // The first pop-up has to go before the second is made, because the count of instances at the
    // end of the test would otherwise find it.
    ZelvoEngine::Object::DestroyImmediate(popup.Get());

    Episode(45, 30);
    popup = UnlockProgressPopup::Create();
    ASSERT_TRUE(popup);
    for (const char* name : UnlockProgressPopup::kDefaultContent)
        EXPECT_FALSE(Active(popup, name)) << name;
    EXPECT_TRUE(Active(popup, "FinalStep"));
    EXPECT_TRUE(Active(popup, "FinalTitle"));
    EXPECT_TRUE(Active(popup, "FinalIcon"));

    // The back key closes a created pop-up.
    Ref<UnlockProgressPopup> behaviour = popup->GetComponent<UnlockProgressPopup>();
    // A frame passes before the key goes down, so the press reaches a pop-up that has already
    // started. The key is held for one frame, and the frame after its release leaves time for the
    // object to be removed.
    RunFrames(1);
    GetInputManager()->SetKeyState(27, true);
    RunFrames(1);
    GetInputManager()->SetKeyState(27, false);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed(UnlockProgressPopup::kInstanceName), 0);
}

TEST_F(MenuWidgetsPlayerTest, TheCountTokensShowTheOpenLevelsAndTheNextStepAndARangeWithNothingLeftCollapses)
{
    // The regular levels are four fifths of the total in these cases: 36 of 45 and 8 of 10. With
    // 30 open the target is the last regular level, 36. When both ends of a range are equal, it
    // shrinks to one number and "levels" turns into "level", while other words stay. "8 of 8" is
    // no range with a dash and keeps both numbers.
    const struct
    {
        int levels, open;
        const char* text;
        const char* shown;
    } cases[] = {
        {45, 6, "levels {open}-{target}", "levels 6-15"},
        {45, 30, "levels {open}-{target}", "levels 30-36"},
        {45, 36, "levels {open}-{target}", "level 36"},
        {45, 36, "up to {target}-{target} now", "up to 36 now"},
        {10, 8, "{open} of {target}", "8 of 8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnlockProgressPopup::FillCounts(S(c.text), c.open, c.levels)->ToUtf8(), c.shown) << c.text << " " << c.open;

    Episode(45, 6);
    Ref<GameObject> popup = UnlockProgressPopup::Create();
    ASSERT_TRUE(popup);
    Ref<ZelvoEngine::TextMesh> text = popup->get_transform()->Find(S("Text"))->GetComponent<ZelvoEngine::TextMesh>();
    Ref<UnlockProgressPopup> behaviour = popup->GetComponent<UnlockProgressPopup>();
    // The handler is called by hand with the label's object, the way a text change would reach it,
    // so the result does not depend on when the pop-up is told of one.
    behaviour->OnLabelTextChanged(text->get_gameObject());
    EXPECT_EQ(text->get_text()->ToUtf8(), "levels 6-15");
    text->set_text(S("no tokens here"));
    behaviour->OnLabelTextChanged(text->get_gameObject());
    EXPECT_EQ(text->get_text()->ToUtf8(), "no tokens here") << "a label without the marker is untouched";

    // The frame after Close gives a delayed removal time to happen, so a count of 1 means that the
    // pop-up was really kept.
    behaviour->isEmbedded = true;
    behaviour->Close();
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed(UnlockProgressPopup::kInstanceName), 1) << "an embedded pop-up stays";
}
}  // namespace menuwidgetsplayertests
