// The overlay panel holder and the small menu behaviours in the player: one holder at a time, the
// panel made only once the ads layer is ready (hidden, its availability told once), requests before
// it ignored, the quit dialog's overlay operations (never in the level scene) and its close, the
// information panel's buttons for the compact language, and the menu shortcuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Menus/InfoPanel.h"
#include "Game/Menus/MenuShortcuts.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Menus/QuitConfirmDialog.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Utility/LocalizationManager.h"
#include "ScriptApi/Core/Transform.h"

namespace overlaypanelplayertests
{
using Game::AdsState;
using Game::OverlayPanel;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Stands in for the main menu screen: it counts the requests for its main panel.
class MainPanelProbe : public ZelvoEngine::MonoBehaviour
{
    // The macro pairs with the MANAGED_REGISTER block further down. That block stands at global
    // scope, which is why the namespace closes before it and opens again for the last test.
    MANAGED_CLASS(MainPanelProbe, ZelvoEngine::MonoBehaviour)
public:
    int shown = 0;
    void ShowMainPanel() { ++shown; }
};

class OverlayPanelPlayerTest : public gametest::GamePlayerTest
{
protected:
    // The first scene takes the given name.
    void StartIn(const std::string& sceneName)
    {
        // StartIn edits the generated description as text: it finds the opening of the main
        // scene's data and inserts a name member right behind the brace, so Menu gives "mainData":
        // {"name": "Menu", and so on. The marker has to match the generated text exactly, spacing
        // included.
        std::string description = gametest::GameDescription({"OverlayPanel"}, gametest::ScriptObject("Holder", "OverlayPanel"));
        const std::string marker = R"({"mainData": {)";
        description.insert(description.find(marker) + marker.size(), "\"name\": \"" + sceneName + "\", ");
        // A fatal assertion inside Compile or Start only leaves that function, so the wrapper is
        // needed to stop here too; the tests wrap StartIn for the same reason.
        ASSERT_NO_FATAL_FAILURE(Compile(description));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        holder = Find<OverlayPanel>("Holder");
        ASSERT_TRUE(holder);
    }
    void TearDown() override
    {
        // The player quits first so that exceptions logged during shutdown are counted as well.
        // The statics are cleared last, otherwise the next test would meet the old holder, its
        // listeners or an ads layer that is already ready.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        OverlayPanel::instance = nullptr;
        OverlayPanel::availabilityChanged = nullptr;
        AdsState::service = nullptr;
        AdsState::ready = false;
        AdsState::readyChanged = nullptr;
        Game::AchievementReporter::instance = nullptr;
    }
    void MakeAdsReady()
    {
        // The service has to be in place before the event: SetReady makes the waiting holder build
        // its panel at once, and the panel takes the service from here.
        AdsState::service = managed::New<managed::Object>();
        AdsState::SetReady(true);
    }
    void Heard(bool available) { heard.push_back(available); }

    Ref<OverlayPanel> holder;
    std::vector<bool> heard;
};

TEST_F(OverlayPanelPlayerTest, ASecondHolderDestroysItselfAndTheFirstStaysTheInstance)
{
    ASSERT_NO_FATAL_FAILURE(StartIn("Menu"));
    EXPECT_EQ(OverlayPanel::GetInstance().Get(), holder.Get());
    EXPECT_TRUE(holder->get_IsWaiting());
    // The duplicate is marked during AddComponent, but its object is expected to be gone only
    // after a frame has run, hence the two separate checks.
    Ref<OverlayPanel> copy = GameObject::Create(S("Copy"))->AddComponent<OverlayPanel>();
    EXPECT_TRUE(copy->isDuplicate);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Copy"), 0);
    EXPECT_EQ(OverlayPanel::GetInstance().Get(), holder.Get());
}

TEST_F(OverlayPanelPlayerTest, ThePanelIsMadeOnTheFirstReadyEventThatCarriesTrueAndStartsHidden)
{
    ASSERT_NO_FATAL_FAILURE(StartIn("Menu"));
    OverlayPanel::AddAvailabilityListener(
        OverlayPanel::AvailabilityHandler::FromCallable(this, [this](bool available) { Heard(available); }));
    holder->SetShown(true);
    EXPECT_FALSE(holder->IsShown()) << "no panel yet: ignored";
    EXPECT_FALSE(holder->IsAvailable());
    holder->Initialize();
    EXPECT_TRUE(holder->panel.IsNull()) << "ads are not ready in this build";
    // Passing false neither makes the panel nor ends the waiting, so the later true event can
    // still do its work.
    AdsState::SetReady(false);
    EXPECT_TRUE(holder->panel.IsNull());
    EXPECT_TRUE(holder->get_IsWaiting());

    MakeAdsReady();
    ASSERT_TRUE(holder->panel);
    EXPECT_EQ(holder->panel->adsService.Get(), AdsState::service.Get());
    EXPECT_FALSE(holder->IsShown()) << "the earlier request was not kept";
    EXPECT_FALSE(holder->get_IsWaiting());
    EXPECT_EQ(heard, std::vector<bool>{true}) << "a panel without content yet counts as available";
    AdsState::SetReady(true);
    EXPECT_EQ(heard.size(), 1u) << "made once";

    // ready is set by hand here, and only then is the panel expected to show. contentPending
    // afterwards makes the panel unavailable again although ready is still true.
    holder->panel->ready = true;
    holder->SetShown(true);
    EXPECT_TRUE(holder->IsShown());
    holder->panel->contentPending = true;
    EXPECT_FALSE(holder->IsAvailable()) << "content asked for but not there";
}

TEST_F(OverlayPanelPlayerTest, ShowOverlayInTheLevelSceneLeavesTheOverlayHidden)
{
    ASSERT_NO_FATAL_FAILURE(StartIn(Game::QuitConfirmDialog::kNoOverlayScene));
    MakeAdsReady();
    holder->Initialize();
    // The panel is made and ready is set: the same steps show the overlay in the scene named Menu
    // in the next test, so here the scene name alone keeps it hidden.
    holder->panel->ready = true;
    Game::QuitConfirmDialog::ShowOverlay();
    EXPECT_FALSE(holder->IsShown());
}

TEST_F(OverlayPanelPlayerTest, TheQuitDialogHidesAndBringsBackTheOverlayAndCloseWithoutHandlersOnlyHides)
{
    ASSERT_NO_FATAL_FAILURE(StartIn("Menu"));
    Game::QuitConfirmDialog::ShowOverlay();
    MakeAdsReady();
    holder->Initialize();
    holder->panel->ready = true;
    Game::QuitConfirmDialog::ShowOverlay();
    EXPECT_TRUE(holder->IsShown());
    Game::QuitConfirmDialog::HideOverlay();
    EXPECT_FALSE(holder->IsShown());

    Ref<Game::QuitConfirmDialog> dialog = GameObject::Create(S("Quit"))->AddComponent<Game::QuitConfirmDialog>();
    // With no handler added, Close still has to switch the object off and must not stumble over
    // the empty handler.
    dialog->Close();
    EXPECT_FALSE(dialog->get_gameObject()->get_activeSelf());
    int closes = 0;
    // The first Close left the object inactive, so it is switched on again before the close that
    // should reach the handler exactly once.
    dialog->get_gameObject()->SetActive(true);
    dialog->add_Closed(Game::QuitConfirmDialog::Handler::FromCallable(&closes, [&closes] { ++closes; }));
    dialog->Close();
    EXPECT_EQ(closes, 1);
}

TEST_F(OverlayPanelPlayerTest, TheCompactLanguageHidesTheThirdInfoButtonAndMovesTheOtherTwoLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartIn("Menu"));
    for (const char* language : {"en", Game::InfoPanel::kCompactLanguage})
    {
        // The manager without its start-up (no language texts here): only its language is asked.
        Ref<Game::LocalizationManager> localization = gametest::InactiveManager<Game::LocalizationManager>("Localization");
        localization->currentLanguage = S(language);
        Game::LocalizationManager::instance = localization;
        Ref<GameObject> panelObject = GameObject::Create(S("Info"));
        // The panel object stays inactive while buttons and component are added, so the component
        // starts with its three named children in place.
        panelObject->SetActive(false);
        const float homes[3] = {-4, 0, 4};
        const char* names[3] = {Game::InfoPanel::kFirstButton, Game::InfoPanel::kSecondButton, Game::InfoPanel::kThirdButton};
        for (int i = 0; i < 3; ++i)
        {
            Ref<GameObject> button = GameObject::Create(S(names[i]));
            button->get_transform()->set_parent(panelObject->get_transform());
            button->get_transform()->set_localPosition(ZelvoEngine::Vector3(homes[i], -2, 0));
        }
        panelObject->AddComponent<Game::InfoPanel>();
        panelObject->SetActive(true);
        RunFrames(1);
        const bool compact = std::string(language) == Game::InfoPanel::kCompactLanguage;
        // The shift applies to the first two buttons: with the compact language they are expected
        // at x = -4 - 3.74 = -7.74 and 0 - 3.74 = -3.74, with "en" at their homes -4 and 0. The
        // height of -2 must not change.
        const float shift = compact ? -3.74f : 0.0f;
        Ref<ZelvoEngine::Transform> panel = panelObject->get_transform();
        EXPECT_EQ(panel->Find(S(names[2]))->get_gameObject()->get_activeSelf(), !compact) << language;
        EXPECT_NEAR(panel->Find(S(names[0]))->get_localPosition().x, -4 + shift, 1e-4f) << language;
        EXPECT_NEAR(panel->Find(S(names[1]))->get_localPosition().x, 0 + shift, 1e-4f) << language;
        EXPECT_NEAR(panel->Find(S(names[1]))->get_localPosition().y, -2, 1e-4f) << language;
        // Both objects go at once rather than at the end of a frame, so the second language does
        // not meet the first pass's panel, buttons or manager.
        ZelvoEngine::Object::DestroyImmediate(panelObject.Get());
        ZelvoEngine::Object::DestroyImmediate(localization->get_gameObject().Get());
        Game::LocalizationManager::instance = nullptr;
    }
}
}  // namespace overlaypanelplayertests

MANAGED_REGISTER(overlaypanelplayertests::MainPanelProbe, Game::kGameImage, "", "MainPanelProbe")
{
    MANAGED_NATIVE_FIELD(shown);
    // The menu shortcuts cannot know this test class, so the method has to be registered to be
    // reachable by its name.
    MANAGED_METHOD(ShowMainPanel);
}

namespace overlaypanelplayertests
{
TEST_F(OverlayPanelPlayerTest, TheShortcutsReachTheMainMenusPanelAndTheAchievementOnlyWhereTheyExist)
{
    ASSERT_NO_FATAL_FAILURE(StartIn("Menu"));
    Ref<Game::MenuShortcuts> shortcuts = GameObject::Create(S("Shortcuts"))->AddComponent<Game::MenuShortcuts>();
    // No menu and no reporter: nothing to do (and nothing thrown, as the tear-down checks).
    shortcuts->ShowMainMenuPanel();
    shortcuts->ReportAchievement();

    Ref<MainPanelProbe> menu = GameObject::Create(S(Game::MenuShortcuts::kMainMenuObject))->AddComponent<MainPanelProbe>();
    // A second probe under another name shows that the request goes to the object with the main
    // menu's name, not to whichever component has the method.
    GameObject::Create(S("Elsewhere"))->AddComponent<MainPanelProbe>();
    shortcuts->ShowMainMenuPanel();
    EXPECT_EQ(menu->shown, 1);
    EXPECT_EQ(Find<MainPanelProbe>("Elsewhere")->shown, 0);

    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    GameObject::Create(S("Reporter"))->AddComponent<Game::AchievementReporter>();
    Game::AchievementReporter::SetService(platform);
    shortcuts->ReportAchievement();
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0].first, Game::MenuShortcuts::kAchievement);
    EXPECT_EQ(platform->reports[0].second, 100);
}
}  // namespace overlaypanelplayertests
