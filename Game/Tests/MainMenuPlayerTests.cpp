// The main menu in the player: the back key's cascade and Return in the quit question, the stored
// message shown once per version (kind 1) or on every start (kinds 2 and 3), the service buttons
// gone without the cloud services, a pending reward's pop-up, the first-run gifts and the links,
// which open only as http or https addresses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/NativeMessageQueue.h"
#include "Classes/ShellServicesLinux.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/RemoteMessageKeys.h"
#include "Game/Framework/LevelContext.h"
#include "Game/MenusTwo/MainMenuScreen.h"
#include "Game/MenusTwo/MenuButtonFactory.h"
#include "Game/MenusTwo/PopupFactory.h"
#include "Game/MenusTwo/SharedRewardPopup.h"
#include "Game/Services/PlatformSignIn.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/UiWidget.h"
#include "Game/Utility/WebLink.h"
#include "Platform/UIKit/URLOpener.h"
#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"

namespace mainmenuplayertests
{
// The quit question as the menu closes it: hidden, and its closing counted.
class QuitQuestion : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(QuitQuestion, ZelvoEngine::MonoBehaviour)
public:
    // One count for all instances: the quit dialog and the information panel both carry this
    // component, so a test reads the running total. It is static and is set back to 0 in SetUp.
    static int32_t closed;
    void Close()
    {
        get_gameObject()->SetActive(false);
        ++closed;
    }
    // The information panel's closing, at once.
    void PlayCloseAnimation() { Close(); }
};
int32_t QuitQuestion::closed = 0;

// The network state the menu is given through the hook. It is read again at every call, so a test
// can change it between two starts of the menu.
int g_Reachability = 0;
int TestReachability() { return g_Reachability; }
}  // namespace mainmenuplayertests

// Registered in the game's image without a namespace, so the scene text can refer to the class as
// QuitQuestion.script in the same way as to the game's own scripts.
MANAGED_REGISTER(mainmenuplayertests::QuitQuestion, Game::kGameImage, "", "QuitQuestion")
{
    // The game's code does not know this test class, so its two closing methods are registered by
    // name for the menu to reach them.
    MANAGED_METHOD(Close);
    MANAGED_METHOD(PlayCloseAnimation);
}

namespace mainmenuplayertests
{
using Game::MainMenuScreen;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Runs the real menu in a small scene. SetUp only writes the scene's description; each test then
// calls StartMenu itself, because some must fill the store or set the network state before the
// menu's first start. TearDown undoes the hooks and statics the menu works with.
class MainMenuPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        QuitQuestion::closed = 0;
        g_Reachability = 0;
        uikit::URLOpener::ClearRecordedURLs();
        // A template with two placeholders, the object's name and its id. Each replace below takes
        // the first % still left, so two calls fill both: PlayButton becomes the name, then the
        // id.
        const std::string stackItem = R"({"name": "%", "id": "%", "components": [{"class": "Transform"}]})";
        std::string stack;
        std::string refs;
        for (const char* name : {"PlayButton", "ServicesButton", "BoardsButton", "InfoButton"})
        {
            std::string item = stackItem;
            item.replace(item.find('%'), 1, name);
            item.replace(item.find('%'), 1, name);
            stack += std::string(stack.empty() ? "" : ",") + item;
            // The references are listed in the same order as the children, so the stacker lays the
            // buttons out from Play down to Info.
            refs += std::string(refs.empty() ? "" : ",") + R"({"ref": ")" + name + "\"}";
        }
        // The quit dialog starts inactive, which the back key test relies on. The dialog carries
        // QuitQuestion, so the menu's closing of it can be counted.
        const std::string menu = R"({"name": "Menu", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "MainMenuScreen.script"},
                  "mainPanel": {"ref": "mainPanel"}, "morePanel": {"ref": "morePrefab"}, "infoPanel": {"ref": "infoPrefab"},
                  "quitDialog": {"ref": "quitDialog"}, "rewardPopupPrefab": {"ref": "rewardPrefab"}}}]},
            {"name": "MainPanel", "id": "mainPanel", "components": [{"class": "Transform"}], "children": [
              {"name": "ButtonStack", "components": [{"class": "Transform"},
                  {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ChildStacker.script"}, "direction": 2, "spacing": 2,
                      "items": [)" + refs + R"(]}}], "children": [)" + stack + R"(]}]},
            {"name": "QuitDialog", "id": "quitDialog", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "QuitQuestion.script"}}}]})";
        // Objects the menu or its factories copy or load when needed. The information panel
        // carries QuitQuestion too, so its closing adds to the same count as the dialog's.
        const std::string prefabs = R"({"name": "MorePrefab", "id": "morePrefab", "components": [{"class": "Transform"}]},
            {"name": "InfoPrefab", "id": "infoPrefab", "components": [{"class": "Transform"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "QuitQuestion.script"}}}]},
            {"name": "RewardPrefab", "id": "rewardPrefab", "components": [{"class": "Transform"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SharedRewardPopup.script"}, "kindIcons": []}}]},
            {"name": "MessagePrefab", "id": "messagePrefab", "components": [{"class": "Transform"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "MessagePopup.script"},
                    "messageObject": {"ref": "message"}, "timerLabel": {"ref": "timerMesh"}}}],
              "children": [{"name": "Message", "id": "message", "components": [)" + menutest::TextMeshComponents("", "font") + R"(]},
                {"name": "Countdown", "children": [{"name": "Timer", "components": [{"class": "MeshRenderer"},
                    {"class": "TextMesh", "id": "timerMesh", "fields": {"m_Font": {"ref": "font"}}}]}]},
                {"name": "SecondButton"}]},
            {"name": "ServicesButtonPrefab", "id": "servicesPrefab", "components": [{"class": "Transform"}, {"class": "MeshRenderer"},
                {"class": "BoxCollider"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}}]},
            {"name": "RecordButtonPrefab", "id": "recordPrefab", "components": [{"class": "Transform"}, {"class": "MeshRenderer"}]})";
        const std::string scene = gametest::ScriptObject("Hub", "UiEventHub") + "," +
                                  gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Loader", "DirectorSceneLoader") + "," + menu;
        // The message pop-up and the two factory buttons are found by resource path, not by a
        // reference in the scene. A button's path is the factory's prefix followed by the button's
        // name, so the names here must match the ones the factory asks for.
        m_Description = menutest::WithResources(
            gametest::GameDescription({"UiEventHub", "SaveFileStoreHost", "DirectorSceneLoader", "ChildStacker", "QuitQuestion",
                                       "SharedRewardPopup", "MainMenuScreen", "MessagePopup", "UiWidget"},
                                      scene, {}, menutest::FontAsset("font", 16), prefabs),
            {{Game::PopupFactory::kMessagePopupPath, "messagePrefab"},
             {std::string(Game::MenuButtonFactory::kPrefabPrefix) + MainMenuScreen::kServicesButton, "servicesPrefab"},
             {std::string(Game::MenuButtonFactory::kPrefabPrefix) + Game::MenuButtonFactory::kRecordButtonName, "recordPrefab"}});
    }
    // The hook and the shell services go before the application quits. The shell services may be a
    // local of the test body, which no longer exists at this point, so the pointer must not be
    // used while quitting.
    void TearDown() override
    {
        SetInternetReachabilityHook(nullptr);
        SetShellServices(nullptr);
        Game::SharedRewardPopup::requestPending = false;
        Game::PlatformSignIn::signedIn = nullptr;
        QuitApplication();
        // Checked after quitting, so an exception logged during shutdown fails the test as well.
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        ProgressStore::Store = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::UiEventHub::buttonListeners = nullptr;
        Game::UiEventHub::receiverCount = 0;
        Game::LevelContext::instance = nullptr;
    }
    // The menu's scene started; `before` runs once the store is open and before the menu starts.
    void StartMenu(const std::function<void()>& before = {})
    {
        // The order matters: the scene is compiled, the store is opened on a file in the bundle,
        // the hook and the test's own preparation follow, and only then does the scene start,
        // since the menu's Start already reads the store and the network state.
        ASSERT_NO_FATAL_FAILURE(Compile(m_Description));
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        SetInternetReachabilityHook(&TestReachability);
        if (before)
            before();
        // A failure here leaves StartMenu early with menu still empty, so the tests wrap the call
        // in ASSERT_NO_FATAL_FAILURE and stop before they use it.
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        menu = Find<MainMenuScreen>("Menu");
        ASSERT_TRUE(menu);
    }
    // The key is down for one frame and up for the next. The second frame lets the release be
    // seen, so pressing the same key twice counts as two presses.
    void PressKey(int32_t key)
    {
        GetInputManager()->SetKeyState(key, true);
        RunFrames(1);
        GetInputManager()->SetKeyState(key, false);
        RunFrames(1);
    }
    // True for a button that is there and active. Find passes over inactive objects, and a button
    // the menu has hidden is still a child of the stack, as StackButtons shows by counting it.
    static bool ShownStack(const char* name)
    {
        return GameObject::Find(S(std::string("MainPanel/ButtonStack/") + name)) != nullptr;
    }

    // The compiled input of StartMenu, complete once SetUp has run.
    std::string m_Description;
    Ref<MainMenuScreen> menu;
};

// One back press does one thing: it closes what is open, or opens the quit question if nothing is.
// The steps below build on each other, so the count of closings runs on from 1 to 2.
TEST_F(MainMenuPlayerTest, BackOpensTheQuitQuestionBackAgainClosesItAndReturnWhileOpenQuits)
{
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // Key 13 is Return and 27 is the back key. Return comes first, while the question is still
    // hidden, to show that it quits only from the open question.
    PressKey(13);
    EXPECT_FALSE(GetInputManager()->GetQuitRequested()) << "Return without the question does nothing";
    PressKey(27);
    EXPECT_TRUE(menu->quitDialog->get_activeSelf()) << "nothing open: the quit question";
    PressKey(27);
    EXPECT_FALSE(menu->quitDialog->get_activeSelf());
    EXPECT_EQ(QuitQuestion::closed, 1) << "closed through the dialog";

    // The more panel, then the information panel, close first.
    menu->ShowMorePanel();
    // The more panel takes the place of the main panel, so closing it must bring the main panel
    // back.
    EXPECT_FALSE(menu->mainPanel->get_activeSelf());
    PressKey(27);
    EXPECT_TRUE(menu->mainPanel->get_activeSelf());
    EXPECT_FALSE(menu->morePanel->get_activeSelf());
    menu->ShowInfoPanel();
    ASSERT_TRUE(menu->infoPanel->get_activeSelf());
    PressKey(27);
    EXPECT_EQ(QuitQuestion::closed, 2) << "the information panel plays its closing";
    EXPECT_FALSE(menu->infoPanel->get_activeSelf());
    EXPECT_FALSE(menu->quitDialog->get_activeSelf()) << "and nothing else happens on that back";

    // The question is opened afresh, since the earlier back presses left it closed.
    PressKey(27);
    ASSERT_TRUE(menu->quitDialog->get_activeSelf());
    PressKey(13);
    EXPECT_TRUE(GetInputManager()->GetQuitRequested());
}

TEST_F(MainMenuPlayerTest, WithoutTheCloudServicesTheirButtonsGoAndTheStackClosesTheGap)
{
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    EXPECT_TRUE(ShownStack("PlayButton"));
    EXPECT_FALSE(ShownStack("ServicesButton"));
    EXPECT_FALSE(ShownStack("BoardsButton"));
    // Services and Boards stood between Play and Info. With a spacing of 2, Info now lies one step
    // below Play, at -2, instead of three steps below.
    Ref<GameObject> info = GameObject::Find(S("MainPanel/ButtonStack/InfoButton"));
    ASSERT_TRUE(info);
    EXPECT_FLOAT_EQ(info->get_transform()->get_localPosition().y, -2.0f) << "right below Play";
}

TEST_F(MainMenuPlayerTest, AKindOneMessageShowsOncePerVersionAndKindsTwoAndThreeOnEveryStart)
{
    // Writes the message kind to the local store, where the menu's Start looks for it.
    const auto storeKind = [](int32_t kind) { ProgressStore::SetInt(S(Game::RemoteMessageKeys::KindKey), kind, ProgressStore::LocalStore); };
    // The menu's start again, as on the next visit, after the shown message went away.
    const auto startAgain = [this] {
        // The removal has to be immediate: the objects are counted right after Start with no frame
        // in between, and a message still waiting to be destroyed would be counted with the new
        // one.
        if (Ref<GameObject> shown = GameObject::Find(S(MainMenuScreen::kMessagePopupName)))
            ZelvoEngine::Object::DestroyImmediate(shown.Get());
        menu->Start();
        return CountObjectsNamed(MainMenuScreen::kMessagePopupName);
    };
    // Set before StartMenu, because the first start already decides whether to show the message.
    // The kind is stored from the callback for the same reason, once the store is open.
    g_Reachability = 2;
    ASSERT_NO_FATAL_FAILURE(StartMenu([&] { storeKind(1); }));
    EXPECT_EQ(CountObjectsNamed(MainMenuScreen::kMessagePopupName), 1);
    EXPECT_EQ(startAgain(), 0) << "kind 1 once for this version";
    Ref<Game::GameConfigData> config = Game::GameConfig::Current();
    Ref<String> version = config->StringB;
    // The version text is what a kind 1 message is remembered by. With 9.9 in place of the old
    // text the same stored message counts as not yet shown.
    config->StringB = S("9.9");
    EXPECT_EQ(startAgain(), 1) << "and once for the next";
    config->StringB = version;

    // Two starts for each kind, with the version unchanged: a kind that was remembered like kind 1
    // would give 0 on the second.
    for (int32_t kind : {2, 3})
    {
        storeKind(kind);
        EXPECT_EQ(startAgain(), 1) << kind;
        EXPECT_EQ(startAgain(), 1) << kind << " again";
    }
    // Kind 3 is still stored and would show on any start, so the missing network alone holds it
    // back.
    g_Reachability = 0;
    EXPECT_EQ(startAgain(), 0) << "without the network nothing shows";
    // Dismissing the message forgets it: reading the kind gives the default passed in, -1, and not
    // the stored 3.
    menu->OnMessageDismissed();
    EXPECT_EQ(ProgressStore::GetInt(S(Game::RemoteMessageKeys::KindKey), -1, ProgressStore::LocalStore, nullptr), -1);
}

TEST_F(MainMenuPlayerTest, APendingRewardShowsItsPopupBehindTheMenuAndNoOtherMessageDoes)
{
    ShellServicesLinux shell;
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // Installed after StartMenu, so the menu's own start runs without the shell services and the
    // reward comes from the request below alone.
    SetShellServices(&shell);
    // Answers the query at once, through the receiver and method it is handed. The text "2,1"
    // carries the kind first, which is why the pending kind is 2 at the end.
    SetSharedRewardQueryHook([](const std::string& receiver, const std::string& method) {
        SendMessage(receiver.c_str(), method.c_str(), "2,1");
    });
    Game::SharedRewardPopup::RequestReward(menu->get_gameObject(), S("OnRewardMessage"));
    // One frame for the answer to reach the menu and the pop-up to be made.
    RunFrames(1);
    // Taken out before the first assertion that can end the test, because TearDown does not clear
    // this hook.
    SetSharedRewardQueryHook(nullptr);
    // The pop-up is a copy of the prefab, so it bears the prefab's name with (Clone) after it.
    Ref<GameObject> popup = GameObject::Find(S("RewardPrefab(Clone)"));
    ASSERT_TRUE(popup);
    const ZelvoEngine::Vector3 at = popup->get_transform()->get_position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, -20.0f);

    // A second answer with kind 1, sent straight to the menu with no request before it. The
    // pending kind must stay 2.
    SendMessage("Menu", "OnRewardMessage", "1,1");
    RunFrames(1);
    EXPECT_EQ(Game::SharedRewardPopup::GetPendingKind(), 2) << "a message no request asked for";
}

TEST_F(MainMenuPlayerTest, TheFirstRunGivesOneOfEachOfTheFirstTwoItemsOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // The registry is made by hand because the test scene has none, and it is handed to the menu
    // through SceneRefs.
    Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
        ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
    // Three items, one more than the gift covers: glue staying at 0 shows that the gift stops
    // after the second.
    data->consumableItems = managed::New<Game::GameDataRegistry::ItemList>();
    for (const char* name : {"magnet", "rocket", "glue"})
    {
        Ref<Game::ConsumableItem> item = managed::New<Game::ConsumableItem>();
        item->name = S(name);
        data->consumableItems->Add(item);
    }
    // The start inside StartMenu ran before there were any items. The first-run key is therefore
    // deleted below, so that the next Start counts as the first one again.
    Game::SceneRefs::gameData = data;
    // The menu's first start, now with the items in the game data.
    ProgressStore::DeleteKey(S(MainMenuScreen::kFirstRunKey), ProgressStore::LocalStore);
    menu->Start();
    EXPECT_EQ(ProgressStore::GetItemCount(S("magnet")), 1);
    EXPECT_EQ(ProgressStore::GetItemCount(S("rocket")), 1);
    EXPECT_EQ(ProgressStore::GetItemCount(S("glue")), 0);
    // The first-run key is set by now, so another start leaves the count at 1 and does not raise
    // it to 2.
    menu->Start();
    EXPECT_EQ(ProgressStore::GetItemCount(S("magnet")), 1) << "once";
}

TEST_F(MainMenuPlayerTest, LinksOpenOnlyAsWebAddressesAndPlayLeadsToTheEpisodeChoice)
{
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    // Two links in a known order: the fixed address first, then the configured link with index 0,
    // which is what OpenLinkKind3 opens.
    menu->OpenFixedUrl();
    menu->OpenLinkKind3();
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(),
              (std::vector<std::string>{MainMenuScreen::kFixedUrl, Game::GameConfig::LinkOf(0)}));
    const struct
    {
        const char* url;
        bool opened;
    } cases[] = {{"https://a.example/x", true}, {"HTTP://a.example", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}, {"-https://a.example", false}, {"https://", false}, {"itms-apps://x", false}};
    for (const auto& c : cases)
    {
        // The record is emptied for each address, so its size, 1 or 0, speaks for that address
        // alone.
        uikit::URLOpener::ClearRecordedURLs();
        EXPECT_EQ(Game::WebLink::Open(S(c.url)), c.opened) << c.url;
        EXPECT_EQ(uikit::URLOpener::GetRecordedURLs().size(), c.opened ? 1u : 0u) << c.url;
    }
    // Five of the seven addresses above are refused, and each adds at least one line to the log.
    EXPECT_GE(m_Log.CountContaining("was not opened"), 5u) << "each refusal says so";

    // The scene's loader records the requested scene instead of changing to it, so the menu is
    // still there and the name can be read from its list.
    menu->OnPlayPressed();
    Ref<directortest::DirectorSceneLoader> loader = Find<directortest::DirectorSceneLoader>("Loader");
    ASSERT_TRUE(loader);
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0].first, "EpisodeSelection");
}

// The buttons of the menu's stack that are named so.
static std::vector<Ref<GameObject>> StackButtons(const std::string& name)
{
    // Walks the children instead of using Find, since two buttons may share a name and hidden ones
    // must be counted too. The stack itself must exist, so this is for use after StartMenu.
    std::vector<Ref<GameObject>> found;
    Ref<ZelvoEngine::Transform> stack = GameObject::Find(S("MainPanel/ButtonStack"))->get_transform();
    for (int32_t i = 0; i < stack->get_childCount(); ++i)
        if (stack->GetChild(i)->get_gameObject()->get_name()->ToUtf8() == name)
            found.push_back(stack->GetChild(i)->get_gameObject());
    return found;
}

TEST_F(MainMenuPlayerTest, TheButtonFactoryPlacesItsPrefabsInTheStackAndBindsThemToTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    const Ref<ZelvoEngine::Transform> stack = GameObject::Find(S("MainPanel/ButtonStack"))->get_transform();
    {
        // The recorder is not passed to the factory: while this object lives, it is the one the
        // factory asks. The block ends its life before the supporting recorder is made further
        // down.
        videorecorder::ScriptedVideoRecorder unsupported(false);
        Game::MenuButtonFactory::CreateMenuButtons();
    }
    // The scene's own button is hidden but still in the stack, so it comes first and the
    // factory's, added after it, is at index 1.
    const std::vector<Ref<GameObject>> services = StackButtons(MainMenuScreen::kServicesButton);
    ASSERT_EQ(services.size(), 2u) << "the scene's and the factory's";
    const Ref<GameObject> made = services[1];
    // The distance is taken between world positions, and 0.5 is exact in floating point, so a
    // plain equality will do.
    EXPECT_EQ((made->get_transform()->get_position() - stack->get_position()).get_magnitude(), 0.5f) << "half a unit in front";
    // The button is active but can be neither seen nor pressed: its renderer and its collider are
    // off, not the object itself.
    EXPECT_FALSE(made->GetComponent<ZelvoEngine::Renderer>()->get_enabled()) << "shown once signed in";
    EXPECT_FALSE(made->GetComponent<ZelvoEngine::Collider>()->get_enabled());
    Ref<Game::UiBinding> binding = made->GetComponent<Game::UiWidget>()->get_Binding();
    ASSERT_TRUE(binding);
    // Compares the objects themselves, so a different object that is also named Menu would not
    // pass.
    EXPECT_EQ(binding->get_target().Get(), menu->get_gameObject().Get());
    EXPECT_EQ(binding->get_methodName()->ToUtf8(), Game::MenuButtonFactory::kServicesMethod);
    EXPECT_TRUE(StackButtons(Game::MenuButtonFactory::kRecordButtonName).empty()) << "recording unsupported: no record button";

    videorecorder::ScriptedVideoRecorder supported(true);
    // The same call as before, now with a recorder that supports recording. The record button is
    // the difference, and it is made once.
    Game::MenuButtonFactory::CreateMenuButtons();
    EXPECT_EQ(StackButtons(Game::MenuButtonFactory::kRecordButtonName).size(), 1u);
    EXPECT_FALSE(Game::MenuButtonFactory::CreateButton(S("NoSuchButton"), S("OnPlayPressed"))) << "a missing prefab makes nothing";
}

// The menu's replay button plays the level's recording when the level context holds one, else it
// opens the recorder's own view.
TEST_F(MainMenuPlayerTest, TheReplayButtonPlaysTheLevelsRecordingOrOpensTheRecordersOwnView)
{
    // Made before the menu starts, so the menu finds a recorder from its first frame. ClearCalls
    // then drops whatever the start asked of it, and the list at the end holds the three presses
    // alone.
    videorecorder::ScriptedVideoRecorder recorder(true);
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    recorder.ClearCalls();
    menu->OnReplayPressed();
    // The first press had no level context at all; the second has one without a recording. Both
    // must lead to the recorder's own view.
    Ref<Game::LevelContext> context = GameObject::Create(S("Context"))->AddComponent<Game::LevelContext>();
    ASSERT_EQ(Game::LevelContext::get_Instance().Get(), context.Get());
    menu->OnReplayPressed();
    // The context is the same as for the second press, so this flag alone turns the third press
    // into playing the recording.
    context->set_HasRecording(true);
    menu->OnReplayPressed();
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"ShowOwnView", "ShowOwnView", "PlayLastRecording"}));
}
}  // namespace mainmenuplayertests
