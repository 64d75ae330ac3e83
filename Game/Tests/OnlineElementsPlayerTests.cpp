// The online interface elements in the player: the busy indicator's spinner and label, the sign-in
// button's materials and widget flag, and the notice panel's notices and action button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Levels/OnlineEventHub.h"
#include "Game/Menus/BusyIndicator.h"
#include "Game/Menus/ServiceNoticePanel.h"
#include "Game/Menus/SignInStateButton.h"
#include "Game/Services/OnlineContentConfig.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace onlineelementstests
{
using managed::Ref;
using managed::String;

// Puts a busy indicator, a sign-in button and a notice panel into one scene and drives them the
// way the online services would. The button and the panel are reached through the static delegates
// of OnlineEventHub, the indicator through its own methods. Results are read from what the player
// would see: materials, label texts, active flags and the spinner's angle. The delegates and the
// content configuration are static, so TearDown clears them after each test.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

class OnlineElementsTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The label and the notice prefab start with empty text, so any text a test finds was put
        // there by the code under test. The sign-in object carries its renderer and its UiWidget
        // itself, because both are looked up on the button's own object.
        const std::string level =
            gametest::ScriptObject("Busy", "BusyIndicator", R"("labelText": "Loading", "label": {"ref": "busyLabel"})", "") + "," +
            R"({"name": "Spinner", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "spin"}]}}]},
               {"name": "BusyLabel", "id": "busyLabel", "components": [{"class": "Transform"}, {"class": "TextMesh", "fields": {"m_Text": ""}}]},
               {"name": "Action", "id": "action", "components": [{"class": "Transform"}]},
               {"name": "OnlineListParent", "components": [{"class": "Transform"}]}, )" +
            gametest::ScriptObject("SignIn", "SignInStateButton", R"("signedOutMaterial": {"ref": "signedOut"})",
                                   R"({"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "signedIn"}]}},
                                      {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}})") + "," +
            gametest::ScriptObject("Notices", "ServiceNoticePanel", R"("actionButton": {"ref": "action"}, "noticePrefab": {"ref": "notice"})");
        const std::string assets = R"({"class": "Material", "id": "spin", "fields": {"m_Name": "Spin"}},
                                      {"class": "Material", "id": "signedIn", "fields": {"m_Name": "SignedIn"}},
                                      {"class": "Material", "id": "signedOut", "fields": {"m_Name": "SignedOut"}})";
        const std::string prefabs = R"({"name": "Notice", "id": "notice", "components": [{"class": "Transform"}, {"class": "TextMesh", "fields": {"m_Text": ""}}]})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"BusyIndicator", "SignInStateButton", "UiWidget", "ServiceNoticePanel"}, level,
                                                                  {}, assets, prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        // These statics outlive the scene; left set, they would carry handlers and a configuration
        // from this test into the next.
        Game::OnlineEventHub::SignInChanged = nullptr;
        Game::OnlineEventHub::NoticeShown = nullptr;
        Game::OnlineContentConfig::instance = nullptr;
    }
    // The normal material is the renderer's own copy, taken at start ("SignedIn (Instance)").
    static std::string MaterialName(const Ref<ZelvoEngine::Component>& component)
    {
        // Reads the shared material, because asking for the renderer's own material may create a
        // copy and so change the name being checked.
        return component->GetComponent<ZelvoEngine::Renderer>()->get_sharedMaterial()->get_name()->ToUtf8();
    }
};

// The tests stay in the namespace: a batch of test files must not see its helpers.
TEST_F(OnlineElementsTest, TheSpinnerTurnsThreeDegreesAFrameWhileShown)
{
    Ref<Game::BusyIndicator> busy = Find<Game::BusyIndicator>();
    ASSERT_TRUE(busy);
    // The scene's spinner is a sibling here: the indicator takes the one it is given.
    ASSERT_FALSE(busy->spinner) << "no child of that name";
    Ref<ZelvoEngine::GameObject> spinner = ZelvoEngine::GameObject::Find(S("Spinner"));
    // The indicator looks for the spinner among its children, so the object is moved under it
    // first.
    spinner->get_transform()->SetParent(busy->get_transform(), false);
    // Start has already run once without finding a spinner; running it by hand repeats the search
    // now that the child exists.
    busy->Start();
    ASSERT_TRUE(busy->spinner);
    EXPECT_EQ(managed::As<ZelvoEngine::Material>(spinner->GetComponent<ZelvoEngine::Renderer>()->get_material())->get_renderQueue(), 3001);
    EXPECT_EQ(ZelvoEngine::GameObject::Find(S("BusyLabel"))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "Loading");
    const float before = spinner->get_transform()->get_eulerAngles().z;
    RunFrames(10);
    // Ten frames of three degrees make 30, with the angle going down. Adding 360 before the
    // remainder handles the wrap: from 0 to 330 gives 0 - 330 + 360 = 30, and from 350 to 320
    // gives 390, which also leaves 30.
    EXPECT_NEAR(std::fmod(before - spinner->get_transform()->get_eulerAngles().z + 360.0f, 360.0f), 30.0f, 0.01f);
    busy->Hide();
    EXPECT_FALSE(spinner->get_activeSelf());
    busy->Show();
    EXPECT_TRUE(spinner->get_activeSelf());
}

TEST_F(OnlineElementsTest, TheSignInButtonFollowsTheSignInState)
{
    Ref<Game::SignInStateButton> button = Find<Game::SignInStateButton>();
    ASSERT_TRUE(button);
    // The renderer begins with the SignedIn material in the scene, so this name shows that the
    // button itself changed it at start-up.
    EXPECT_EQ(MaterialName(button), "SignedOut") << "no reporter: signed out";
    EXPECT_TRUE(button->GetComponent<Game::UiWidget>()->suppressPressChain);
    Game::OnlineEventHub::SignInChanged->Invoke(true);
    // Searching backwards from position 0 is a test for a prefix: it accepts "SignedIn (Instance)"
    // and rejects "SignedOut".
    EXPECT_EQ(MaterialName(button).rfind("SignedIn", 0), 0u) << MaterialName(button);
    EXPECT_FALSE(button->GetComponent<Game::UiWidget>()->suppressPressChain);
    Game::OnlineEventHub::SignInChanged->Invoke(false);
    EXPECT_EQ(MaterialName(button), "SignedOut");
}

TEST_F(OnlineElementsTest, NoticesShowTheirTextAndStatusesFourAndFiveTheActionButton)
{
    // A notice carries only a message id. The table built here gives the panel the text for id 9,
    // and it has to be in place before the first notice is sent.
    auto table = managed::New<Game::OnlineContentTable>();
    table->messages = managed::New<managed::List<Ref<Game::MessageText>>>();
    auto message = managed::New<Game::MessageText>();
    message->id = 9;
    message->text = S("Update the game");
    table->messages->Add(message);
    Ref<Game::OnlineContentConfig> config = ZelvoEngine::GameObject::Create(S("Config"))->AddComponent<Game::OnlineContentConfig>();
    config->table = table;
    Game::OnlineContentConfig::instance = config;

    Ref<Game::ServiceNoticePanel> panel = Find<Game::ServiceNoticePanel>();
    ASSERT_TRUE(panel);
    // Status 2 stands between the other two, so the button has to go off after 4 and come on again
    // for 5; a button that is only ever switched on would fail.
    for (int32_t status : {4, 2, 5})
    {
        auto notice = managed::New<Game::ServiceNotice>();
        notice->messageId = 9;
        notice->status = status;
        Game::OnlineEventHub::NoticeShown->Invoke(nullptr, notice);
        EXPECT_EQ(panel->actionButton->get_activeSelf(), status != 2) << status;
        EXPECT_EQ(panel->lastStatus, status);
    }
    ASSERT_TRUE(panel->container);
    // Each notice adds an object and the earlier ones stay, so three notices leave three children.
    ASSERT_EQ(panel->container->get_transform()->get_childCount(), 3);
    EXPECT_EQ(panel->container->get_transform()->GetChild(0)->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "Update the game");
}
}  // namespace onlineelementstests
