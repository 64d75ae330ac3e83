#include "Game/Tests/GamePlayer.h"

#include <fstream>
#include <sstream>

#include "Classes/ShellInputParts.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/TouchInput.h"
#include "Classes/ZelvoAppController.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/StartupSpawner.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Audio/AudioKitTypes.h"
#include "Platform/Audio/WavWriter.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Navigation/NavigationEngineModule.h"
#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/ClassRegistration.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/TextServices.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Player/ScriptingRuntimeInitialization.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Settings/TimeManager.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/UICanvasModule.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/SceneCompiler/StreamingAssets.h"

namespace gametest
{
namespace
{
double g_Clock = 0.0;
double ReadClock() { return g_Clock; }

// Frames are a sixtieth of a second apart.
constexpr double kFrameSeconds = 1.0 / 60.0;
// The first user tag's value; the game's tags follow in this order.
const char* const kGameTags[] = {Game::kInterfaceCameraTag, Game::kWorldCameraTag, Game::kSoundListenerTag,
                                 Game::kPartTag,            Game::kGroundTag,      Game::kSlideTag,
                                 Game::kImpactEffectTag,    Game::kLevelThemeTag,  Game::kGoalTag,
                                 Game::kDebrisTag,          Game::kLevelActorTag,  Game::kParallaxLayerATag,
                                 Game::kParallaxLayerBTag,  Game::kParallaxLayerCTag, Game::kParallaxLayerDTag,
                                 Game::kParallaxSkyTag,     Game::kParallaxForegroundTag, Game::kSceneryPieceTag,
                                 Game::kBackgroundTag,      Game::kHookableTag,    Game::kHookPassTag,
                                 Game::kLoosePhysicsTag,    Game::kSlingshotTag,   Game::kCritterTargetTag,
                                 Game::kFeedMouthTag,       Game::kLiftPopTag};
constexpr int kFirstUserTagValue = 20000;

// Every clean-up of the classes empties their callback list; the cameras come from no engine module,
// so they go back on it by hand, for the next start to make the camera manager.
void PutCamerasBackOnTheClassList() { RegisterCameraClasses(); }

void StartScriptingSide(const std::string& dataFolder)
{
    const std::string managed = dataFolder + "/Managed";
    const char* const noArguments[] = {""};
    // The canvas module registers these as the player starts; compiling a level comes before that.
    RegisterCanvasInternalCalls();
    InitializeScriptingRuntime(managed.c_str(), managed.c_str(), 1, noArguments);
}

// Static script state lives on from one run of the engine to the next in one process, where instance
// IDs start again: a reference kept from an earlier run could name an object of this one.
void ForgetGameStatics()
{
    Game::LevelContext::instance = nullptr;
    Game::SoundPlayer::instance = nullptr;
    Game::UiEventHub::instance = nullptr;
    Game::TimeScaleControl::instance = nullptr;
    Game::SaveFileStoreHost::sharedStore = nullptr;
    Game::StartupSpawner::started = false;
    Game::SceneRefs::cameraController = nullptr;
    Game::SceneRefs::taggedCamera = nullptr;
    Game::SceneRefs::gameplayDirector = nullptr;
    Game::SceneRefs::gameData = nullptr;
    Game::SceneRefs::effectSpawner = nullptr;
    // The mouse messages' hits of an earlier run would name this run's objects by their old IDs.
    ZelvoEngine::SendMouseEvents::s_LastHit = nullptr;
    ZelvoEngine::SendMouseEvents::s_MouseDownHit = nullptr;
    ZelvoEngine::SendMouseEvents::s_CurrentHit = nullptr;
    ZelvoEngine::SendMouseEvents::s_Hits2D = nullptr;
    ZelvoEngine::SendMouseEvents::s_Cameras = nullptr;
}

uikit::HeadlessBackend::Options VirtualSixtyHertz()
{
    uikit::HeadlessBackend::Options options;
    options.virtualTime = true;
    options.refreshRate = 60.0;
    options.handleSignals = false;
    return options;
}
}  // namespace

// The engine as the shell drives it, on a null graphics device.
class GameEngine : public EngineCalls
{
public:
    void InitEngineWithoutGraphics(const std::string& bundlePath) override
    {
        const std::string data = bundlePath + "/Data";
        SetApplicationBundlePath(bundlePath);
        StartScriptingSide(data);
        started = PlayerInitEngineNoGraphics(data, bundlePath);
    }
    void StartEngineGraphics() override
    {
        SetGfxDevice(&device);
        graphics = PlayerInitEngineGraphics();
        TouchInput::InputInit();
    }
    void LoadFirstLevel() override { PlayerStartFirstLevel(); }
    void CleanupEngine() override
    {
        if (started)
        {
            ShutdownPlayer();
            PutCamerasBackOnTheClassList();
        }
        started = false;
        SetGfxDevice(nullptr);
    }
    bool RunEngineFrame() override
    {
        if (GetPlayerPause() == kPlayerRunning)
            PlayerLoop();
        return false;
    }
    void RunEngineFrameForced() override { PlayerLoop(); }
    void UpdateInputForFrame() override
    {
        if (GetPlayerPause() == kPlayerRunning)
            TouchInput::ProcessInputFrame();
    }
    void SetEngineFocus(bool) override {}
    void SetEnginePaused(bool paused) override { SetPlayerPause(paused ? kPlayerPausedByShell : kPlayerRunning); }
    bool IsEnginePaused() override { return GetPlayerPause() == kPlayerPausedByShell; }

    NullGfxDevice device;
    bool started = false;
    bool graphics = false;
};

std::string ScriptObject(const std::string& name, const std::string& scriptClass, const std::string& fields,
                         const std::string& components, const std::string& gameObjectFields)
{
    std::string script = R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": ")" + scriptClass + R"(.script"})";
    if (!fields.empty())
        script += ", " + fields;
    script += "}}";
    std::string object = R"({"name": ")" + name + "\"";
    if (!gameObjectFields.empty())
        object += R"(, "fields": {)" + gameObjectFields + "}";
    object += R"(, "components": [{"class": "Transform"}, )" + script;
    if (!components.empty())
        object += ", " + components;
    return object + "]}";
}

std::string GameDescription(const std::vector<std::string>& scriptClasses, const std::string& firstLevel,
                            const std::vector<std::string>& levels, const std::string& assets,
                            const std::string& prefabs)
{
    std::string scripts;
    std::string scriptRefs;
    for (const std::string& entry : scriptClasses)
    {
        const size_t at = entry.find('@');
        const std::string name = entry.substr(0, at);
        const std::string order = at == std::string::npos ? "0" : entry.substr(at + 1);
        scripts += R"(, {"class": "MonoScript", "id": ")" + name + R"(.script", "fields": {"m_Name": ")" + name +
                   R"(", "m_ClassName": ")" + name + R"(", "m_AssemblyName": ")" + Game::kGameAssemblyName +
                   R"(", "m_ExecutionOrder": )" + order + "}}";
        scriptRefs += (scriptRefs.empty() ? "" : ", ") + std::string(R"({"ref": ")") + name + ".script\"}";
    }
    std::string tags;
    for (const char* tag : kGameTags)
        tags += (tags.empty() ? "\"" : ", \"") + std::string(tag) + "\"";
    std::string layers;
    int layer = 8;  // the first user layer
    for (const char* name : Game::kGameLayers)
        layers += ", \"User Layer " + std::to_string(layer++) + "\": \"" + name + "\"";
    std::string description = R"({"mainData": {"objects": [
        {"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"}, {"class": "QualitySettings"},
        {"class": "GraphicsSettings"},
        {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}}, {"class": "PhysicsManager"},
        {"class": "TagManager", "fields": {"tags": [)" + tags + "]" + layers + R"(}},
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", ")" +
                              std::string(Game::kGameAssemblyName) + R"("], "m_Scripts": [)" + scriptRefs + "]}}" +
                              scripts + R"(],
        "gameObjects": [)" + firstLevel + "]}";
    if (!levels.empty())
    {
        description += R"(, "levels": [)";
        for (size_t i = 0; i < levels.size(); ++i)
            description += (i == 0 ? "" : ", ") + std::string(R"({"gameObjects": [)") + levels[i] + "]}";
        description += "]";
    }
    if (!assets.empty() || !prefabs.empty())
        description += R"(, "sharedAssets": [{"objects": [)" + assets + R"(], "gameObjects": [)" + prefabs + "]}]";
    return description + "}";
}

std::string DemoAtlasAssets(const std::string& levelDescription)
{
    std::string assets;
    for (const char* id : {"SpriteAtlasBlended", "spriteTable", "spriteUvTable"})
        assets += std::string(assets.empty() ? "" : ", ") + R"({"jsonFile": ")" + levelDescription +
                  R"(", "at": "/sharedAssets/0/objects/[id=)" + id + "]\"}";
    return assets;
}

std::string WithAtlasResources(std::string description)
{
    const std::string anchor = R"({"class": "PhysicsManager"})";
    const size_t at = description.find(anchor);
    if (at == std::string::npos)
        return description;
    description.insert(at + anchor.size(), R"(, {"class": "ResourceManager", "fields": {"m_Container": [
        {"first": "spritetable", "second": {"ref": "spriteTable"}}, {"first": "spriteuvtable", "second": {"ref": "spriteUvTable"}}]}})");
    return description;
}

std::string SoundPrefab(const char* name)
{
    return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "AudioSource", "id": ")" + name +
           R"(.source", "fields": {"m_audioClip": {"ref": ")" + name + R"(.clip"}, "m_PlayOnAwake": false}}]})";
}

std::string SilentClip(const char* id, const char* name, float seconds)
{
    // 8-bit mono at 8,000 Hz keeps the description small.
    const std::vector<float> silence(size_t(seconds * 8000.0f), 0.0f);
    const std::vector<uint8_t> wav = audiokit::EncodeWav(audiokit::kFormatPCM8, 1, 8000, silence.data(), silence.size());
    std::string hex;
    hex.reserve(wav.size() * 2);
    for (uint8_t byte : wav)
    {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return std::string(R"({"class": "AudioClip", "id": ")") + id + R"(", "fields": {"m_Name": ")" + name +
           R"(", "m_AudioData": ")" + hex + R"("}})";
}

int TagValue(const char* tag)
{
    for (size_t i = 0; i < std::size(kGameTags); ++i)
        if (std::string(tag) == kGameTags[i])
            return kFirstUserTagValue + static_cast<int>(i);
    return 0;
}

uikit::TouchInput Contact(int64_t finger, int phase, double x, double y)
{
    uikit::TouchInput input;
    input.source = finger;
    input.phase = phase;
    input.location = uikit::Point{x, y};
    return input;
}

GamePlayerTest::GamePlayerTest() : m_Backend(VirtualSixtyHertz()), m_Engine(std::make_unique<GameEngine>())
{
    static const bool s_Process = [] {
        // The engine assembly declares the text's and the GUI's internal calls: the player's modules register them.
        InstallTextServices();
        InstallImmediateModeGUI();
        InitializeRuntimeOnce();
        InstallPlayerRendering();
        AddUpperBuiltinModule(GetAnimationEngineModule());
        AddUpperBuiltinModule(GetAnimatorEngineModule());
        AddUpperBuiltinModule(GetNavigationEngineModule());
        // As the player program does: canvases, rect transforms and canvas renderers.
        AddUpperBuiltinModule(GetUICanvasEngineModule());
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenPlayerEngineAssembly);
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        // As the scene compiler program does.
        SetProtectedTextWriter(&Game::KeyedValueTable::ShippedDocumentBytes);
        InstallShellInputParts();
        return true;
    }();
    (void)s_Process;
    ForgetGameStatics();
    g_Clock = 0.0;
    SetTimeManagerClock(&ReadClock);
    SetUserFoldersRoot(m_Bundle.File("home"));
    // The keychain (the achievement file's key) stays in the test's own home.
    uikit::SetApplicationHome(m_Bundle.File("home"));
    uikit::Bundle::Main().SetPath(m_Bundle.Path());
    ResetShellState();
    ResetShellScreen();
    ComputeSystemVersionFlags();
    TouchInput::ResetTouchInputForTesting();
    ResetAudioPlayback();
    GetPlayerState() = PlayerState();
    std::string error;
    EXPECT_TRUE(m_Backend.Start(error)) << error;
}

GamePlayerTest::~GamePlayerTest()
{
    StopPlayer();
    // What the player logged, apart from the start-up's notes on script classes a scene names that are not registered.
    if (HasFailure())
        for (const std::string& message : m_Log.Messages())
            if (message.rfind("Unable to find", 0) != 0 && message.find("is not registered") == std::string::npos)
                std::printf("log: %s\n", message.c_str());
}

void GamePlayerTest::StopPlayer()
{
    // Once: the destructor calls it after a fixture that did.
    if (m_PlayerStopped)
        return;
    m_PlayerStopped = true;
    QuitApplication();
    m_Application.reset();
    m_Controller.reset();
    m_Engine->CleanupEngine();
    ForgetGameStatics();
    m_Backend.Stop();
    ReleaseScreenManager();
    ResetShellScreen();
    ResetShellState();
    TouchInput::ResetTouchInputForTesting();
    uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
    SetTimeManagerClock(nullptr);
}

void GamePlayerTest::QuitApplication()
{
    if (m_Application != nullptr && !m_Application->HasEnded())
        m_Application->Terminate();
}

void GamePlayerTest::Compile(const std::string& description) { CompileNamed(description, "game.json"); }

void GamePlayerTest::CompileFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    CompileNamed(text.str(), path);
}

void GamePlayerTest::CompileNamed(const std::string& description, const std::string& sourceName)
{
    StartScriptingSide(m_Bundle.File("Data"));
    RegisterAllClasses();
    CallClassRegisterCallbacks();
    CallClassInitCallbacks();
    std::string error;
    const bool compiled = CompileScene(description, sourceName, m_Bundle.File("Data"), error);
    CallClassCleanupCallbacks();
    PutCamerasBackOnTheClassList();
    ASSERT_TRUE(compiled) << error;
}

void GamePlayerTest::Start()
{
    m_Controller = std::make_unique<ZelvoAppController>(*m_Engine);
    m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
    m_Application->Launch();
    m_Application->GetRunLoop().RunOnce();
    // The display link's first frame is due at once: it runs here, not with the first touches.
    m_Application->GetRunLoop().RunOnce();
    ASSERT_TRUE(m_Engine->started) << "the engine did not start";
    ASSERT_TRUE(m_Engine->graphics) << "the engine's graphics did not start";
    // What the display surface tells the cameras on a device: the null device has none.
    const ShellScreenState& screen = GetShellScreenState();
    SetRenderingScreenSize(screen.currentWidth, screen.currentHeight);
    ASSERT_TRUE(GetShellState().engineReady);
}

void GamePlayerTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        g_Clock += kFrameSeconds;
        m_Controller->RepaintFrame(false);
    }
}

void GamePlayerTest::Stall(double seconds) { g_Clock += seconds; }

double GamePlayerTest::Now() const { return g_Clock; }

void GamePlayerTest::Inject(const std::vector<uikit::TouchInput>& contacts)
{
    m_Backend.InjectTouches(contacts);
    m_Application->GetRunLoop().RunOnce();
}

void GamePlayerTest::LoadLevel(int index)
{
    PreloadLevelOperation* load = QueueLevelLoad(std::string(), index, false, true);
    ASSERT_NE(load, nullptr);
    load->Release();
}

managed::Ref<managed::Object> GamePlayerTest::FindScript(managed::Class* klass, const std::string& objectName)
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, true);
    for (Object* object : behaviours)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(object);
        managed::Object* instance = behaviour->GetInstance();
        if (instance == nullptr || !instance->GetClass()->IsSubclassOf(klass))
            continue;
        if (objectName.empty() || (behaviour->GetGameObjectPtr() != nullptr && objectName == behaviour->GetGameObjectPtr()->GetName()))
            return managed::Ref<managed::Object>(instance);
    }
    return {};
}

int GamePlayerTest::CountObjectsNamed(const std::string& name) const
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kGameObjectClassID, &objects, false);
    int count = 0;
    for (Object* object : objects)
        count += name == object->GetName() ? 1 : 0;
    return count;
}

GameObject* GamePlayerTest::FindGameObject(const std::string& name) const
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kGameObjectClassID, &objects, true);
    for (Object* object : objects)
        if (name == object->GetName())
            return static_cast<GameObject*>(object);
    return nullptr;
}

std::string GamePlayerTest::PersistentFolder() const { return GetPersistentDataFolder(); }

int GamePlayerTest::TargetFrameRate() const { return GetTargetFrameRate(); }
}  // namespace gametest
