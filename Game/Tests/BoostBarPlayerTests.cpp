// The boost bar and the boost-4 panel in the player: the bar's stocks from the progress store, the
// frames its stock events and RefreshAll choose, the covers the director's offers decide and the show
// and hide events; what the level's offer of boost 4 does to the panel's button, its highlight, and
// the back key's return to building.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/Boost4Panel.h"
#include "Game/Menus/BoostBar.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/NamedListLookup.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace boostbarplayertests
{
using Game::BoostBar;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

// The number goes into the object's name and into the ids of its two frames, which keeps the ids
// of five slots apart in one scene. Slot(3) gives Boost3Slot with the ids active3 and idle3, and
// its lookup lists those two objects. The cover is active as authored.
std::string Slot(int boost)
{
    const std::string n = std::to_string(boost);
    const std::string text = R"("components": [{"class": "Transform"}, {"class": "MeshRenderer"}, {"class": "TextMesh", "fields": {"m_Font": {"ref": "digits"}}}])";
    return R"({"name": "Boost)" + n + R"(Slot", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "NamedListLookup.script"}, "entries": [{"ref": "active)" +
           n + R"("}, {"ref": "idle)" + n + R"("}]}}], "children": [{"name": "Count", )" + text + R"(}, {"name": "CountShadow", )" + text +
           R"(}, {"name": "Cover"}, {"name": "Active", "id": "active)" + n + R"("}, {"name": "Idle", "id": "idle)" + n + R"("}]})";
}

// SetUp compiles the level and fills the store but does not start the player. A test calls
// StartBar itself, so the stocks are already stored when the bar starts.
class BoostBarPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Slots 1 and 2 sit one level deeper, as in a grouped layout.
        const std::string bar = R"({"name": "Bar", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "BoostBar.script"}}}],
            "children": [{"name": "Group", "children": [)" + Slot(1) + "," + Slot(2) + "]}," + Slot(3) + "," + Slot(4) + "," + Slot(5) +
                                R"(, {"name": "Boost4Locked"}, {"name": "Boost4Open"}]})";
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + bar;
        // The font "digits" has to be among the assets, because the text meshes of every slot
        // refer to it.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SaveFileStoreHost", "NamedListLookup", "BoostBar"}, scene, {},
                                                                  menutest::FontAsset("digits", 16))));
        // The store must be open before the stocks are set. Its file is in the test's own bundle.
        ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        // The stocks cover the cases of the display: an ordinary count, a negative one, a very
        // large one that still fits 32 bits, and zero. Their numbers are not the slots' numbers:
        // consumable 1 is shown in slot 4, 3 in slot 1 and 4 in slot 2.
        ProgressStore::SetConsumable1(4);
        ProgressStore::SetConsumable2(-3);
        ProgressStore::SetConsumable3(1);
        ProgressStore::SetConsumable4(2000000000);
        ProgressStore::SetConsumable5(0);
    }
    void StartBar()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        bar = Find<BoostBar>("Bar");
        ASSERT_TRUE(bar);
    }
    void TearDown() override
    {
        // The application quits first, so the scripts still have their store and hubs while they
        // end, and the log check below covers exceptions from quitting too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // These statics outlive the player, so they are cleared to keep one test's director, store
        // and listeners from reaching the next.
        Game::SceneRefs::gameplayDirector = nullptr;
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
    }
    Ref<GameObject> SlotObject(int boost)
    {
        // Boosts count from 1 and the array from 0, so boost must be between 1 and 5. The fields
        // are read from the bar, which StartBar has to have found.
        const Ref<GameObject> slots[5] = {bar->boost1Slot, bar->boost2Slot, bar->boost3Slot, bar->boost4Slot, bar->boost5Slot};
        return slots[boost - 1];
    }
    std::string Shown(int boost, const char* child = "Count")
    {
        // The child must be directly below the slot and have a TextMesh, since nothing is checked
        // on the way.
        return SlotObject(boost)->get_transform()->Find(String::FromUtf8(child))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8();
    }
    std::string Frame(int boost)
    {
        // An empty name means that the lookup has nothing selected, which a test can tell from
        // both "Active" and "Idle".
        Ref<GameObject> selected = SlotObject(boost)->GetComponent<Game::NamedListLookup>()->get_Selected();
        return selected ? selected->get_name()->ToUtf8() : "";
    }
    // This reads the cover's own flag, so the answer does not depend on whether the bar above it
    // is active.
    bool CoverShown(int boost) { return SlotObject(boost)->get_transform()->Find(String::FromUtf8("Cover"))->get_gameObject()->get_activeSelf(); }

    Ref<BoostBar> bar;
};

TEST_F(BoostBarPlayerTest, StartShowsTheStoredStocksWithIdleFramesAndLeavesTheCoversWithoutADirector)
{
    ASSERT_NO_FATAL_FAILURE(StartBar());
    // In slot order, the stored 1, 2000000000 and 4 appear in slots 1, 2 and 4. Slots 3 and 5 both
    // show 0, because the stored -3 is raised to 0.
    const char* expected[5] = {"1", "2000000000", "0", "4", "0"};
    for (int boost = 1; boost <= 5; ++boost)
    {
        // Slots 1 and 2 are below Group and the others directly below the bar, so this also shows
        // that the bar finds slots at either depth.
        ASSERT_TRUE(SlotObject(boost)) << boost;
        EXPECT_EQ(Shown(boost), expected[boost - 1]) << boost;
        EXPECT_EQ(Shown(boost, "CountShadow"), expected[boost - 1]) << boost;
        EXPECT_EQ(Frame(boost), "Idle") << boost;
        EXPECT_FALSE(SlotObject(boost)->get_transform()->Find(String::FromUtf8("Active"))->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(CoverShown(boost)) << "no director: the authored cover stays";
    }
    EXPECT_TRUE(bar->get_transform()->Find(String::FromUtf8("Boost4Locked"))->get_gameObject()->get_activeSelf());
}

TEST_F(BoostBarPlayerTest, AStockEventActivatesItsSlotEvenAtZeroAndRefreshAllMakesEverySlotIdle)
{
    ASSERT_NO_FATAL_FAILURE(StartBar());
    // The store holds 1 for this slot, so the 0 shown next comes from the event and not from the
    // store.
    Game::TypedEventHub<Game::PowerUpAStockChanged>::Send(Game::PowerUpAStockChanged(0));
    EXPECT_EQ(Shown(1), "0");
    EXPECT_EQ(Frame(1), "Active");
    // The token event belongs to slot 4 and the D event to slot 5. Slot 2 gets no event and has to
    // stay idle.
    Game::TypedEventHub<Game::SolutionTokenStockChanged>::Send(Game::SolutionTokenStockChanged(3));
    Game::TypedEventHub<Game::PowerUpDStockChanged>::Send(Game::PowerUpDStockChanged(-1));
    EXPECT_EQ(Shown(4), "3");
    EXPECT_EQ(Frame(4), "Active");
    EXPECT_EQ(Shown(5), "0") << "a negative count shows 0";
    EXPECT_EQ(Frame(2), "Idle");

    ProgressStore::SetConsumable3(7);
    // The refresh reads the store again: slot 1 goes from the event's 0 to the stored 7, and slots
    // 1, 4 and 5 lose their active frames.
    bar->RefreshAll();
    EXPECT_EQ(Shown(1), "7");
    for (int boost = 1; boost <= 5; ++boost)
        EXPECT_EQ(Frame(boost), "Idle") << boost;
}

TEST_F(BoostBarPlayerTest, TheDirectorsOffersDecideTheCoversAndEvent32StaysHiddenOnTheCompletedLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartBar());
    // The director arrives after the bar has started, so its offers take effect when the bar is
    // next enabled.
    Ref<Game::GameplayDirector> director = gametest::InactiveManager<Game::GameplayDirector>("Director");
    // Offers A, B, C and D belong to slots 1, 2, 3 and 5, and an offer that is off leaves its slot
    // covered. Slot 4 has no flag here.
    director->powerUpAEnabled = false;
    director->powerUpBEnabled = true;
    director->powerUpCEnabled = true;
    director->powerUpDEnabled = false;
    Game::SceneRefs::gameplayDirector = director;
    Ref<GameObject> barObject = bar->get_gameObject();
    // The covers follow the offers whenever the bar is enabled.
    barObject->SetActive(false);
    barObject->SetActive(true);
    EXPECT_TRUE(CoverShown(1));
    EXPECT_FALSE(CoverShown(2));
    EXPECT_FALSE(CoverShown(3));
    EXPECT_TRUE(CoverShown(4)) << "no solutions outside an episode level";
    EXPECT_TRUE(CoverShown(5));

    // Event 31 hides the bar and 32 shows it. The bar must go on listening while inactive, or 32
    // could not bring it back.
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(31));
    EXPECT_FALSE(barObject->get_activeSelf());
    director->gameState = Game::GameState::LevelComplete;
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(32));
    EXPECT_FALSE(barObject->get_activeSelf());
    // The state is set back to Running before the other code is sent, so that the bar stays hidden
    // because of the code and not because of the completed level.
    director->gameState = Game::GameState::Running;
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(33));
    EXPECT_FALSE(barObject->get_activeSelf()) << "other codes are ignored";
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(32));
    EXPECT_TRUE(barObject->get_activeSelf());
}
}  // namespace boostbarplayertests

namespace boost4panelplayertests
{
using Game::Boost4Panel;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// The listeners are plain functions and cannot hold a fixture, so what they record is kept in
// globals, which SetUp empties for each test.
std::vector<int32_t> s_UiEvents;
std::vector<std::pair<int32_t, bool>> s_Notices;
void RecordUiEvent(Game::UiEvent event) { s_UiEvents.push_back(event.code); }
void RecordNotice(Game::ButtonAnimatorNotice notice) { s_Notices.emplace_back(notice.id, notice.on); }

// The text starts as "-", which no count produces, so a test can tell a label that was never
// written from one that shows 0.
std::string Label(const char* name)
{
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"class": "Transform"}, {"class": "MeshRenderer"}, {"class": "TextMesh", "fields": {"m_Text": "-", "m_Font": {"ref": "digits"}}}]})";
}

class Boost4PanelPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        s_UiEvents.clear();
        s_Notices.clear();
        // The panel starts inactive, so that its start-up sees the director the test puts in place.
        const std::string button = R"({"name": "Button", "id": "button", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ButtonAnimator.script"}, "id": 5}}],
            "children": [{"name": "Cover", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Enabled": false}}]}, )" +
                                   Label("Count") + "," + Label("CountShadow") + "]}";
        // The animation does not play automatically, so when it is found playing, something has
        // started it.
        const std::string highlight = R"({"name": "Highlight", "id": "highlight", "components": [{"class": "Transform"},
            {"class": "Animation", "id": "glowAnimation", "fields": {"m_Animation": {"ref": "glow"}, "m_Animations": [{"ref": "glow"}], "m_PlayAutomatically": false}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ButtonAnimator.script"}, "animation": {"ref": "glowAnimation"}, "clipName": "glow"}}]})";
        const std::string panel = R"({"name": "Panel", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "Boost4Panel.script"}, "button": {"ref": "button"}, "highlight": {"ref": "highlight"}}}],
            "children": [)" + button + "," + highlight + "]}";
        // The inactive panel is placed below an active holder, through which StartPanel reaches
        // it.
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + gametest::ScriptObject("Hub", "UiEventHub") + "," +
                                  R"({"name": "Holder", "components": [{"class": "Transform"}], "children": [)" + panel + "]}";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SaveFileStoreHost", "UiEventHub", "UiWidget", "ButtonAnimator", "Boost4Panel"}, scene, {},
                                                                  menutest::MoveClip("glow", 1) + "," + menutest::FontAsset("digits", 16))));
        ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The recorders are added after the first frame, so events from the player's own start are
        // not in the lists.
        Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromFunction(&RecordUiEvent));
        Game::TypedEventHub<Game::ButtonAnimatorNotice>::AddListener(
            Game::TypedEventHub<Game::ButtonAnimatorNotice>::Handler::FromFunction(&RecordNotice));
    }
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::LevelContext::instance = nullptr;
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        Game::TypedEventHub<Game::ButtonAnimatorNotice>::handlers = nullptr;
    }
    // Puts a director in place (boost 4 offered in an episode level) and starts the panel.
    void StartPanel(bool offered, int32_t stock)
    {
        // The director, the context and the stock all have to be in place before the panel is
        // activated, because it reads them as it starts.
        Game::SceneRefs::gameplayDirector = gametest::InactiveManager<Game::GameplayDirector>("Director");
        Ref<Game::LevelContext> context = gametest::InactiveManager<Game::LevelContext>("Context");
        // An episode index of -1 stands for a level outside the episodes, where boost 4 is not
        // offered.
        context->episodeIndex = offered ? 1 : -1;
        context->levelPosition = 3;
        Game::LevelContext::instance = context;
        ProgressStore::SetConsumable1(stock);
        // The search starts from the active holder and goes down through its transform, which also
        // reaches inactive children.
        panelObject = GameObject::Find(String::FromUtf8("Holder"))->get_transform()->Find(String::FromUtf8("Panel"))->get_gameObject();
        panel = panelObject->GetComponent<Boost4Panel>();
        ASSERT_TRUE(panel);
        panelObject->SetActive(true);
        RunFrames(1);
    }
    Ref<ZelvoEngine::Transform> ButtonChild(const char* name) { return panel->button->get_transform()->Find(String::FromUtf8(name)); }
    std::string Text(const char* name) { return ButtonChild(name)->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(); }
    bool Covered() { return ButtonChild("Cover")->get_gameObject()->get_activeSelf(); }
    // A disabled button is one whose widget suppresses its presses. The button's object itself
    // stays active.
    bool Disabled() { return panel->button->GetComponent<Game::UiWidget>()->suppressPressChain; }
    bool HighlightPlays() { return panel->highlight->GetComponent<ZelvoEngine::Animation>()->get_isPlaying(); }

    Ref<Boost4Panel> panel;
    Ref<GameObject> panelObject;
};

TEST_F(Boost4PanelPlayerTest, OfferedWithStockZeroTheButtonIsEnabledUncoveredAndKeepsItsTexts)
{
    ASSERT_NO_FATAL_FAILURE(StartPanel(true, 0));
    EXPECT_FALSE(Disabled());
    EXPECT_FALSE(Covered());
    // The cover's renderer is authored as disabled. The panel enables it even when the cover's
    // object stays inactive.
    EXPECT_TRUE(ButtonChild("Cover")->GetComponent<ZelvoEngine::Renderer>()->get_enabled());
    // A stock of 0 is not written, so the authored "-" is still there. With a stock of 3 both
    // labels would read "3".
    EXPECT_EQ(Text("Count"), "-");
    EXPECT_EQ(Text("CountShadow"), "-");
    EXPECT_FALSE(HighlightPlays());
    EXPECT_TRUE(s_Notices.empty());
}

TEST_F(Boost4PanelPlayerTest, OfferedWithStockTheButtonShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartPanel(true, 3));
    EXPECT_EQ(Text("Count"), "3");
    EXPECT_EQ(Text("CountShadow"), "3");
}

TEST_F(Boost4PanelPlayerTest, NotOfferedTheButtonIsDisabledCoveredUnwrittenAndTheHighlightPlays)
{
    // The stock of 6 shows that the offer is decided first: without an offer the count is not
    // written, however large it is.
    ASSERT_NO_FATAL_FAILURE(StartPanel(false, 6));
    EXPECT_TRUE(Disabled());
    EXPECT_TRUE(Covered());
    EXPECT_EQ(Text("Count"), "-");
    EXPECT_TRUE(HighlightPlays());
    ASSERT_EQ(s_Notices.size(), 1u);
    // The 5 is the id authored on the button's animator, and false is the state sent for it. The
    // highlight plays without a notice of its own.
    EXPECT_EQ(s_Notices[0], std::make_pair(5, false));
}

TEST_F(Boost4PanelPlayerTest, BackSendsTheReturnToBuildingAlsoWhileHiddenAndButtonsHideThePanel)
{
    ASSERT_NO_FATAL_FAILURE(StartPanel(true, 1));
    panel->HideAndSend(37);
    EXPECT_FALSE(panelObject->get_activeSelf());
    // Key 65 is not the back key, so it must add nothing to the recorded events.
    Game::UiEventHub::Dispatch(Game::UiEventHub::buttonListeners, 65);
    // The panel is already hidden by HideAndSend, so the 29 recorded for this key shows that it
    // keeps listening while inactive.
    Game::UiEventHub::Dispatch(Game::UiEventHub::buttonListeners, Boost4Panel::kBackKey);
    EXPECT_EQ(s_UiEvents, (std::vector<int32_t>{37, 29}));
    // The panel is shown again first, since otherwise the check after CloseAndSend would pass
    // without it hiding anything.
    panelObject->SetActive(true);
    panel->CloseAndSend(44);
    EXPECT_FALSE(panelObject->get_activeSelf());
    EXPECT_EQ(s_UiEvents.back(), 44);
}
}  // namespace boost4panelplayertests
