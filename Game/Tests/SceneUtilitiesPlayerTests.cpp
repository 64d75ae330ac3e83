// Scene utilities, menu links and swaps in the player: the cropping camera viewport, the
// show-count limit, the test-device button, text wrapping on a text mesh, the menu link
// behaviours, the language prefab swap and the downloaded-texture swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/DownloadedTextureSwapper.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/LanguagePrefabSwitcher.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/CameraViewport.h"
#include "Game/Levels/EpisodeContentForwarder.h"
#include "Game/Levels/PopInHelper.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/ScreenSwitcher.h"
#include "Game/Levels/ScreenValueForwarder.h"
#include "Game/Levels/ShowCountLimiter.h"
#include "Game/Levels/TestDeviceLink.h"
#include "Game/Levels/TestDeviceOverlay.h"
#include "Game/Levels/TextWrapLabel.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "TestSupport/ManagedExceptions.h"

namespace sceneutilitiesplayertests
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;

Ref<String> UtilityText(const std::string& text) { return String::FromUtf8(text); }

// A test-device service that answers when the test says.
class ScriptedTestDevice final : public Game::TestDeviceLink
{
public:
    bool IsReady() override { return true; }
    bool HasTestDevice() override { return true; }
    std::string GetTestDeviceName() override { return "wkEkNQ"; }
    // The callback is stored and not called, so a test can look at the overlay while a
    // registration is still under way and then give the answer itself through pending.
    void RegisterDevice(const std::string& name, std::function<void(bool)> done) override
    {
        names.push_back(name);
        pending = std::move(done);
    }
    std::vector<std::string> names;
    // Holds the latest callback and is empty until RegisterDevice has run; calling it before then
    // throws std::bad_function_call.
    std::function<void(bool)> pending;
};

// One level serves all the tests here: SetUp builds it, opens the progress store and leaves the
// components that need prepared state disabled. A test either finds an object by its name in that
// level or adds a fresh one with Added, then advances the game with RunFrames. The static hubs,
// stores and links outlive a single test, which is why TearDown resets them.
class SceneUtilitiesPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string camera = R"({"name": "Cropped", "components": [{"class": "Transform"},
            {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5, "near clip plane": 0.3,
             "far clip plane": 100}}]})";
        // The text has four words of four letters against a line length of 10, so one break is
        // expected, between bbbb and cccc.
        const std::string text = gametest::ScriptObject("Label", "TextWrapLabel", R"("wordLineLength": 10)",
                                                        R"({"class": "MeshRenderer"}, {"class": "TextMesh", "fields": {"m_Text": "aaaa bbbb cccc dddd"}})");
        // Second starts inactive and First active, so a switch shows up as both flags changing.
        const std::string panels = R"({"name": "Screens", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "MenuScreenController.script"},
             "firstPanel": {"ref": "first"}, "secondPanel": {"ref": "second"}}}],
            "children": [{"name": "First", "id": "first"}, {"name": "Second", "id": "second", "fields": {"m_IsActive": false}}]})";
        // Switcher and Swapper are authored with m_Enabled 0. They must not start during the frame
        // SetUp runs, because their tests first set the current language or the bundle flag that
        // the component meets when it starts. LanguageVariant gets a position away from the origin
        // so that a clone put in the wrong place is noticed.
        const std::string level =
            gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Settings", "SaveFileStoreHost") +
            "," + gametest::ScriptObject("Config", "GameConfig") + "," + camera + "," + text + "," + panels + "," +
            gametest::ScriptObject("MenuScreen", "MenuScreen") + "," + gametest::ScriptObject("LevelListScreen", "LevelGridScreen") +
            "," + R"({"name": "LanguageVariant", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [3, 2, 0]}}]})" +
            "," + gametest::ScriptObject("Switcher", "LanguagePrefabSwitcher",
                                         R"("m_Enabled": 0, "specialPrefab": {"ref": "special"}, "defaultPrefab": {"ref": "default"})") +
            "," + gametest::ScriptObject("Swapper", "DownloadedTextureSwapper", R"("m_Enabled": 0)");
        // The ids satisfy the two references in Switcher. Neither prefab is called
        // LanguageVariant, yet the language test looks for the clone under that name, so the
        // switcher has to hand the name on to what it puts in.
        const std::string prefabs = R"({"name": "Special", "id": "special"}, {"name": "Default", "id": "default"})";
        // A fatal assertion inside a called function ends just that function; the wrapper makes
        // SetUp stop as well instead of going on with a player that failed to build or start.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"LevelContext", "SaveFileStoreHost", "GameConfig", "TextWrapLabel", "MenuScreenController", "MenuScreen",
             "LevelGridScreen", "ShowCountLimiter", "TestDeviceOverlay", "ScreenValueForwarder", "EpisodeContentForwarder",
             "ScreenSwitcher", "LanguagePrefabSwitcher", "DownloadedTextureSwapper"},
            level, {}, "", prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Game::ProgressStore::OpenStore(UtilityText(PersistentFolder() + "/progress.dat"));
    }
    // The scripted device is a local of a test body and is already destroyed when this runs, so
    // the link has to let go of its pointer. The handlers, flags and instances would otherwise
    // carry over into the next test and refer to objects of a finished game.
    void TearDown() override
    {
        Game::TestDeviceLink::Install(nullptr);
        Game::LocalizationManager::instance = nullptr;
        Game::TypedEventHub<Game::LanguageChanged>::handlers = nullptr;
        Game::BundleStore::AllBundlesLoaded = false;
        Game::BundleStore::BundlesLoaded = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
    // The component comes back before any frame has run on it. Tests fill in its fields straight
    // away and call RunFrames afterwards, so the values are in place for the component's first
    // frame.
    template <class T>
    Ref<T> Added(const char* name)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(UtilityText(name));
        return object->AddComponent<T>();
    }
    Ref<ZelvoEngine::Camera> CroppedCamera() { return ZelvoEngine::GameObject::Find(UtilityText("Cropped"))->get_camera(); }
};

// Compares by flat index with an absolute tolerance of 1e-5, which suits the small entries of
// these matrices; much larger entries would need a wider one.
void ExpectSameMatrix(const ZelvoEngine::Matrix4x4& actual, const ZelvoEngine::Matrix4x4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.get_Item(i), expected.get_Item(i), 1e-5f) << "element " << i;
}
}  // namespace sceneutilitiesplayertests

using namespace sceneutilitiesplayertests;

TEST_F(SceneUtilitiesPlayerTest, TheViewportIsClampedIntoTheScreenAndCropsTheFullPicture)
{
    Ref<ZelvoEngine::Camera> camera = CroppedCamera();
    ASSERT_TRUE(camera);
    // Drops any custom matrix, so that full is the projection the camera's own settings give. It
    // has to be read before the first ApplyViewport, which replaces it.
    camera->ResetProjectionMatrix();
    const ZelvoEngine::Matrix4x4 full = camera->get_projectionMatrix();
    using ZelvoEngine::Matrix4x4;
    using ZelvoEngine::Quaternion;
    // The first rectangle hangs a quarter of the screen off the left side: the part from -0.25 to
    // 0 is cut away, leaving x 0 and width 0.75. The second already fits and must come back
    // unchanged. It also has to stay last, since the checks after the loop use the matrix it
    // leaves behind.
    for (const auto& [given, clamped] : {std::pair{ZelvoEngine::Rect(-0.25f, 0, 1, 1), ZelvoEngine::Rect(0, 0, 0.75f, 1)},
                                         std::pair{ZelvoEngine::Rect(0.5f, 0, 0.5f, 1), ZelvoEngine::Rect(0.5f, 0, 0.5f, 1)}})
    {
        Game::CameraViewport::ApplyViewport(camera, given);
        const ZelvoEngine::Rect rect = camera->get_rect();
        EXPECT_FLOAT_EQ(rect.x, clamped.x);
        EXPECT_FLOAT_EQ(rect.width, clamped.width);
        EXPECT_FLOAT_EQ(rect.height, 1.0f);
        const float w = clamped.width, h = clamped.height;
        // Enlarges the picture by 1/w and 1/h while holding its lower left corner. For w = 0.5 the
        // scale is 2 and the shift 1, so x = -1 stays at -1 and x = 0 goes to 1.
        const Matrix4x4 a =
            Matrix4x4::TRS(Vector3(1 / w - 1, 1 / h - 1, 0), Quaternion::get_identity(), Vector3(1 / w, 1 / h, 1));
        // Slides the enlarged picture so that the wanted part fills the viewport. For x = 0.5 and
        // w = 0.5 the shift is -2, which takes the centre from 1 to -1 and the right edge from 3
        // to 1.
        const Matrix4x4 b = Matrix4x4::TRS(Vector3(-2 * clamped.x / w, -2 * clamped.y / h, 0), Quaternion::get_identity(),
                                           Vector3(1, 1, 1));
        // Vectors are multiplied from the right, so full acts first, then a, then b. The second
        // pass also expects a product with the plain full matrix, so ApplyViewport must not build
        // on the crop left by the pass before.
        ExpectSameMatrix(camera->get_projectionMatrix(), b * a * full);
    }
    // The right half of the screen shows the right half of the full view, unscaled: a point at the
    // right edge of the full view stays at the right edge, the centre moves to the left edge.
    const ZelvoEngine::Matrix4x4 cropped = camera->get_projectionMatrix();
    // The inverse takes a point of the full picture back to camera space, and the cropped matrix
    // then projects it again, giving its new place on the screen.
    const ZelvoEngine::Vector4 right = cropped * (full.get_inverse() * ZelvoEngine::Vector4(1, 0, 0, 1));
    const ZelvoEngine::Vector4 centre = cropped * (full.get_inverse() * ZelvoEngine::Vector4(0, 0, 0, 1));
    EXPECT_NEAR(right.x / right.w, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.x / centre.w, -1.0f, 1e-5f);
}

TEST_F(SceneUtilitiesPlayerTest, AnObjectLimitedToThreeShowsAppearsOnThreeStartsAndGoesOnTheFourth)
{
    // Each round makes a new object with the same counterId, so the progress store is what links
    // the rounds. Starts one to three raise the count to 3; the fourth finds the limit reached and
    // the object goes.
    for (int start = 1; start <= 4; ++start)
    {
        Ref<Game::ShowCountLimiter> limiter = Added<Game::ShowCountLimiter>("Hint");
        limiter->counterId = UtilityText("hint");
        limiter->maxShows = 3;
        RunFrames(2);
        EXPECT_EQ(CountObjectsNamed("Hint"), start <= 3 ? 1 : 0) << "start " << start;
        // After the fourth start the object has already removed itself and must not be touched. In
        // the other rounds it is destroyed at once, so the next count sees just its own Hint.
        if (FindGameObject("Hint") != nullptr)
            ZelvoEngine::Object::DestroyImmediate(limiter->get_gameObject().Get());
    }
    // The fourth start, which showed nothing, must not be counted, so the value is 3 and not 4.
    EXPECT_EQ(Game::ProgressStore::GetInt(UtilityText("ShowCount_hint"), 0, Game::ProgressStore::LocalStore, nullptr), 3);

    // An empty or a huge id is a key like any other, and the store still saves.
    for (const std::string& id : {std::string(), std::string(100000, 'k')})
    {
        Ref<Game::ShowCountLimiter> limiter = Added<Game::ShowCountLimiter>("Other");
        limiter->counterId = UtilityText(id);
        RunFrames(2);
        EXPECT_EQ(Game::ProgressStore::GetInt(UtilityText("ShowCount_" + id), 0, Game::ProgressStore::LocalStore, nullptr), 1);
        ZelvoEngine::Object::DestroyImmediate(limiter->get_gameObject().Get());
    }
    EXPECT_TRUE(Game::ProgressStore::SaveNow());
}

TEST_F(SceneUtilitiesPlayerTest, PressingTheTestDeviceButtonTwiceQuicklyRegistersOnce)
{
    Ref<Game::TestDeviceOverlay> overlay = Added<Game::TestDeviceOverlay>("Overlay");
    RunFrames(1);
    // With no service installed the name is left blank, but a caption is still produced.
    EXPECT_EQ(overlay->Caption()->ToUtf8(), "Test device : no service");
    ScriptedTestDevice device;
    // Installed after the overlay has started, and the next caption shows it without a frame in
    // between: the overlay asks the link when the caption is built.
    Game::TestDeviceLink::Install(&device);
    EXPECT_EQ(overlay->Caption()->ToUtf8(), "Test device wkEkNQ: not registered");
    overlay->Press();
    // The first request is still unanswered here, so this press must not send a second one; names
    // would then hold two entries.
    overlay->Press();
    EXPECT_EQ(device.names, (std::vector<std::string>{"wkEkNQ"}));
    EXPECT_EQ(overlay->Caption()->ToUtf8(), "Test device wkEkNQ: registering");
    // Plays the service's reply. Success changes the caption and also writes the flag to the
    // progress store.
    device.pending(true);
    EXPECT_EQ(overlay->Caption()->ToUtf8(), "Test device wkEkNQ: registered");
    EXPECT_TRUE(Game::ProgressStore::GetBool(UtilityText(Game::TestDeviceOverlay::kRegisteredKey), false,
                                             Game::ProgressStore::LocalStore, nullptr));
    RunFrames(2);
}

TEST_F(SceneUtilitiesPlayerTest, ALabelWrapsItsOwnTextWhenToldItChanged)
{
    Ref<Game::TextWrapLabel> label = Find<Game::TextWrapLabel>("Label");
    ASSERT_TRUE(label);
    Ref<ZelvoEngine::TextMesh> mesh = label->GetComponent<ZelvoEngine::TextMesh>();
    // The argument says whose text changed, and a label has to ignore a notice about a different
    // object.
    label->OnTextChanged(Find<Game::MenuScreen>("MenuScreen")->get_gameObject());
    EXPECT_EQ(mesh->get_text()->ToUtf8(), "aaaa bbbb cccc dddd") << "another object's text";
    label->OnTextChanged(label->get_gameObject());
    EXPECT_EQ(mesh->get_text()->ToUtf8(), "aaaa bbbb \ncccc dddd");
    // Wrapping is not idempotent: another pass over wrapped text keeps the break before cccc but
    // leaves one more space in front of it.
    label->OnTextChanged(label->get_gameObject());
    EXPECT_EQ(mesh->get_text()->ToUtf8(), "aaaa bbbb  \ncccc dddd")
        << "its own line break becomes a space (an empty word) and the break comes again before cccc";
}

TEST_F(SceneUtilitiesPlayerTest, MenuLinksHandTheirValuesToTheScreensTheyName)
{
    Ref<Game::ScreenValueForwarder> values = Added<Game::ScreenValueForwarder>("Values");
    values->firstValue = values->get_gameObject();
    values->Apply();
    Ref<Game::MenuScreen> screen = Find<Game::MenuScreen>("MenuScreen");
    EXPECT_TRUE(screen->firstValue == Ref<ZelvoEngine::Object>(values->get_gameObject()));
    EXPECT_FALSE(screen->secondValue);

    Ref<Game::EpisodeContentForwarder> content = Added<Game::EpisodeContentForwarder>("Content");
    // Apply needs an episode; a null one ends in a managed exception that the caller sees.
    EXPECT_MANAGED_THROW(content->Apply(), managed::NullReferenceException) << "no episode configured";
    content->episode = managed::New<Game::LevelList>();
    content->Apply();
    EXPECT_TRUE(Find<Game::LevelGridScreen>("LevelListScreen")->levels == content->episode->get_Content());

    // The level already has an object called Switcher, so this one is used through its reference
    // and not looked up by name.
    Ref<Game::ScreenSwitcher> switcher = Added<Game::ScreenSwitcher>("Switcher");
    switcher->controller = Find<Game::MenuScreenController>("Screens");
    switcher->Apply();
    // First is inactive by now, so the lookup has to find inactive objects too.
    EXPECT_FALSE(FindGameObject("First")->IsActive());
    EXPECT_TRUE(FindGameObject("Second")->IsActive());

    // The forwarder looks for the screen when Apply runs, so a link that worked above fails once
    // the screen is gone.
    ZelvoEngine::Object::DestroyImmediate(screen->get_gameObject().Get());
    EXPECT_MANAGED_THROW(values->Apply(), managed::NullReferenceException) << "no screen of that name";

    Ref<ZelvoEngine::GameObject> target = values->get_gameObject();
    // Construction alone brings the scale to zero; no frame runs before the check.
    Ref<Game::PopInHelper> popIn = managed::New<Game::PopInHelper>(target, nullptr, nullptr);
    EXPECT_FLOAT_EQ(target->get_transform()->get_localScale().x, 0.0f);
}

TEST_F(SceneUtilitiesPlayerTest, TheSpecialLanguageSwapsInItsVariantAndAnotherPutsTheDefaultBack)
{
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(UtilityText("Texts"));
    // Made inactive before the manager is added, so the manager stays dormant and the test
    // supplies the language and the shared instance by hand.
    host->SetActive(false);
    Ref<Game::LocalizationManager> localization = host->AddComponent<Game::LocalizationManager>();
    localization->currentLanguage = UtilityText("zh");
    Game::LocalizationManager::instance = localization;
    // Looks the object up afresh on each call, because a swap replaces it. Two different ids mean
    // two different objects, even under the same name.
    auto variant = [this]() -> int { return FindGameObject("LanguageVariant")->GetInstanceID(); };
    const int authored = variant();

    Ref<Game::LanguagePrefabSwitcher> switcher = Find<Game::LanguagePrefabSwitcher>("Switcher");
    switcher->set_enabled(true);
    RunFrames(1);
    EXPECT_TRUE(switcher->swapped) << "started under the special language: swapped at once";
    const int first = variant();
    EXPECT_NE(first, authored);
    EXPECT_FLOAT_EQ(managed::Cast<ZelvoEngine::GameObject>(Ref<managed::Object>(ZelvoEngine::GameObject::Find(UtilityText("LanguageVariant"))))
                        ->get_transform()
                        ->get_position()
                        .x,
                    3.0f)
        << "in the same place";

    // The handlers run inside Send, so the new clone can be looked up without a frame in between.
    Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(UtilityText("zh")));
    const int second = variant();
    EXPECT_NE(second, first) << "a second change to it: another fresh clone";
    // Gives the replaced clone a frame to leave the scene before the objects are counted.
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("LanguageVariant"), 1);

    Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(UtilityText("fr")));
    EXPECT_FALSE(switcher->swapped) << "the default put back";
    Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(UtilityText("de")));
    Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(UtilityText(std::string(5000, 'z'))));
    const int defaultBack = variant();
    RunFrames(1);
    EXPECT_EQ(variant(), defaultBack) << "between ordinary languages (of any length) nothing changes";
    EXPECT_EQ(CountObjectsNamed("LanguageVariant"), 1);
}

TEST_F(SceneUtilitiesPlayerTest, TheTextureSwapperAppliesWhenTheDownloadsAreReadyAndRemovesItself)
{
    Ref<Game::DownloadedTextureSwapper> swapper = Find<Game::DownloadedTextureSwapper>("Swapper");
    swapper->set_enabled(true);
    RunFrames(2);
    EXPECT_EQ(CountObjectsNamed("Swapper"), 1) << "waiting for the downloads";
    // Set before the event is raised, so a listener that reads the flag already sees the downloads
    // as complete.
    Game::BundleStore::AllBundlesLoaded = true;
    // The swapper's own subscription is what makes this delegate non-null; once it unsubscribes
    // the reference is empty again, as the last check shows.
    Game::BundleStore::BundlesLoaded->Invoke();
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Swapper"), 0);
    EXPECT_FALSE(Game::BundleStore::BundlesLoaded) << "no longer listening";
}

TEST_F(SceneUtilitiesPlayerTest, ATextureSwapperStartedAfterTheDownloadsAppliesInTheSameFrame)
{
    // The event is never raised in this test. The swapper has to notice the flag as it starts,
    // since waiting for the event would keep it in the scene for good.
    Game::BundleStore::AllBundlesLoaded = true;
    Find<Game::DownloadedTextureSwapper>("Swapper")->set_enabled(true);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Swapper"), 0);
    EXPECT_FALSE(Game::BundleStore::BundlesLoaded);
}
