// The player program: the shell on a window when a display is there (headless
// otherwise), running the game of the bundle folder given on the command line.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Classes/EngineCalls.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/FrameDigestWriter.h"
#include "Classes/GameplayRecording.h"
#include "Classes/PlayerOptions.h"
#include "Classes/PlayerStart/PlayerEngineParts.h"
#include "Classes/PngFrameWriter.h"
#include "Classes/PromoServer/PromoContentServer.h"
#include "Classes/ShellMain.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Game/Framework/GameScripts.h"
#if PLAYER_DEVELOPMENT_TOOLS
// Only the development player (devplayer, a test build's program made from this same source with
// the game's test tools linked) composes the debug panel, which --debug-panel adds at start-up. The
// release player is built without PLAYER_DEVELOPMENT_TOOLS, so it neither includes nor links it.
#include "Game/TestTools/DebugPanel.h"
#include "ScriptApi/Core/GameObject.h"
#endif
#include "Game/Services/SvcGlobals.h"
#include "Bindings/native/BindingShutdown.h"
#include "Game/Utility/SnapshotSaver.h"
#include "Classes/Plugins/Snapshot.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/SDLBackend.h"
#include "Platform/UIKit/SDLKeyTranslator.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/URLOpener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GLES/GlesExtensions.h"
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Screenshot/Screenshot.h"
#include "Runtime/Textures/Procedural/ProceduralSystem.h"

// Sanitizer builds: the session bus library keeps a buffer for the life of the
// process that the window backend cannot give back; and once a window is destroyed
// from outside, the X connection library keeps the error replies that the graphics
// driver's requests about the window got and never freed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libxcb.so\n"; }

namespace
{
// The controller that counts presented frames, writes them when asked, asks for
// the screenshot of the frame named, and quits after the last one.
class PlayerProgramController : public ZelvoAppController
{
public:
    // stepClock moves the run loop's clock to a time; null while the clock runs on its own.
    PlayerProgramController(EngineCalls& engine, const PlayerOptions& options, PngFrameWriter* writer,
                            FrameDigestWriter* digests, uikit::HeadlessBackend* headless, std::function<void(double)> stepClock)
        : ZelvoAppController(engine), m_Options(options), m_Writer(writer), m_Digests(digests), m_Headless(headless),
          m_StepClock(std::move(stepClock))
    {
    }

    void PreStartZelvo() override
    {
        if (m_Options.screenshotFrame == 1)
            RequestScreenshot(m_Options.screenshotFile.c_str(), 1);
        InstallGameplayRecorder(GameplayRecordingOptions{m_Headless != nullptr});
        const bool networked = m_Options.netServerPort != 0 || !m_Options.netConnectHost.empty();
        // A stepped clock moves with every frame.
        const bool everyFrame = m_StepClock != nullptr || m_Options.frames != 0 || m_Writer != nullptr ||
                                m_Digests != nullptr || m_Options.screenshotFrame != 0 || !m_Options.taps.empty() ||
                                !m_Options.drags.empty() || !m_Options.keys.empty() || !m_Options.texts.empty() ||
                                networked || m_Options.debugPanel;
        ZelvoView* view = GetZelvoView();
        auto* layer = view != nullptr ? dynamic_cast<gles::DrawableLayer*>(&view->GetLayer()) : nullptr;
        if (layer == nullptr)
            return;
        layer->SetPresentObserver([this, layer](const gles::DrawableLayer::Image& image, uint64_t) {
            OnPresented(image, ++m_EngineFrames);
            // Last, as the recorder may take the frame's pixels away.
            OfferPresentedFrame(*layer, image);
        });
        // A window's frames are read back only while the recorder records, unless a switch wants them all.
        if (!everyFrame)
            layer->SetReadBackWanted([] { return GameplayRecorderWantsFrames(); });
    }

    // A run that could not write every frame it was asked for did not do what it was asked.
    bool FrameUnwritten() const { return m_FrameUnwritten; }

private:
    void OnPresented(const gles::DrawableLayer::Image& image, uint64_t frame)
    {
        StepClock(frame);
        std::string error;
        // An earlier frame that could not be written is told once, with a later one.
        if (m_Writer != nullptr && WritesPngFrame(m_Options, static_cast<long>(frame)) &&
            !m_Writer->Write(frame, image.rgba.data(), image.width, image.height, image.bottomRowFirst, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            m_FrameUnwritten = true;
        }
        if (m_Digests != nullptr &&
            !m_Digests->Write(frame, image.rgba.data(), image.width, image.height, image.bottomRowFirst, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            m_FrameUnwritten = true;
        }
        InjectScriptedTouches(frame);
        InjectScriptedKeys(frame);
        if (frame == 1)
        {
            StartNetworking();
            ShowDevelopmentPanel();
        }
        // Taken while the next frame is presented.
        if (m_Options.screenshotFrame > 1 && static_cast<long>(frame) + 1 == m_Options.screenshotFrame)
            RequestScreenshot(m_Options.screenshotFile.c_str(), 1);
        if (m_Options.frames > 0 && static_cast<long>(frame) == m_Options.frames)
        {
            // Not from inside the frame: the quit runs the engine's clean-up.
            uikit::Application* application = uikit::Application::Shared();
            if (application != nullptr)
                application->GetRunLoop().Post([application] { application->Terminate(); });
        }
    }

    // A persistent object of its own, so the panel stays through every scene change.
    void ShowDevelopmentPanel()
    {
#if PLAYER_DEVELOPMENT_TOOLS
        if (!m_Options.debugPanel)
            return;
        managed::Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("DebugPanel"));
        ZelvoEngine::Object::DontDestroyOnLoad(holder.Get());
        holder->AddComponent<Game::DebugPanel>();
#endif
    }

    // The networked game the switches ask for, once the level is loaded.
    void StartNetworking()
    {
        NetworkManager& network = GetOrCreateNetworkManager();
        if (m_Options.netServerPort != 0)
        {
            const int result = network.InitializeServer(kNetworkPlayers, static_cast<uint16_t>(m_Options.netServerPort));
            std::fprintf(stderr, result == 0 ? "player: network server on port %ld\n"
                                             : "player: no network server on port %ld\n",
                         m_Options.netServerPort);
            if (result == 0 && !m_Options.netMasterHost.empty())
                RegisterWithMasterServer();
        }
        else if (!m_Options.netConnectHost.empty())
        {
            const int result = network.Connect(m_Options.netConnectHost.c_str(),
                                               static_cast<uint16_t>(m_Options.netConnectPort), "");
            std::fprintf(stderr, result == 0 ? "player: connecting to %s:%ld\n" : "player: cannot connect to %s:%ld\n",
                         m_Options.netConnectHost.c_str(), m_Options.netConnectPort);
        }
    }

    // Lists the server with the master server: the product name is the game type, and the game is
    // named after it and the port.
    void RegisterWithMasterServer()
    {
        const peer::SystemAddress master(m_Options.netMasterHost.c_str(), static_cast<uint16_t>(m_Options.netMasterPort));
        if (master.IsUnassigned())
        {
            std::fprintf(stderr, "player: no master server at %s:%ld\n", m_Options.netMasterHost.c_str(),
                         m_Options.netMasterPort);
            return;
        }
        const PlayerSettings* settings = GetPlayerSettings();
        const std::string product = settings != nullptr && !settings->productName.empty() ? settings->productName : "Zelvo";
        MasterServerInterface& masterServer = GetOrCreateMasterServerInterface();
        masterServer.SetMasterServerAddress(master);
        masterServer.RegisterHost(product, product + " on port " + std::to_string(m_Options.netServerPort), "");
        std::fprintf(stderr, "player: listing the game with the master server at %s:%ld\n",
                     m_Options.netMasterHost.c_str(), m_Options.netMasterPort);
    }

    // Headless, or with -fixedDeltaTime, the run loop's clock (the media's, the views'
    // animations', the timers') moves by a frame's step with each presented frame, so a frame
    // shows what its number alone decides: the engine's fixed step with -fixedDeltaTime, else a
    // refresh of 60 a second.
    void StepClock(uint64_t frame)
    {
        if (m_StepClock == nullptr)
            return;
        const TimeManager* time = GetTimeManager();
        const double step = time != nullptr && time->IsFixedDeltaMode() ? time->GetFixedDeltaStep() : 1.0 / 60.0;
        m_StepClock(static_cast<double>(frame) * step);
    }

    // Players a server started by --net-server takes.
    static constexpr int kNetworkPlayers = 8;

    // The scripted taps and drags due after this frame, each with a finger of its own; they reach
    // the engine with the next frame.
    void InjectScriptedTouches(uint64_t frame)
    {
        if (m_Headless == nullptr)
            return;
        std::vector<uikit::TouchInput> batch;
        for (size_t i = 0; i < m_Options.taps.size(); ++i)
        {
            const PlayerTap& tap = m_Options.taps[i];
            const long presented = static_cast<long>(frame);
            if (tap.frame != presented && tap.frame + 1 != presented)
                continue;
            uikit::TouchInput touch;
            touch.source = static_cast<int64_t>(i) + 1;
            touch.phase = tap.frame == presented ? uikit::kTouchPhaseBegan : uikit::kTouchPhaseEnded;
            touch.location = uikit::Point{tap.x, tap.y};
            batch.push_back(touch);
        }
        for (size_t i = 0; i < m_Options.drags.size(); ++i)
        {
            uikit::TouchInput touch;
            if (DragTouch(m_Options.drags[i], static_cast<long>(frame), touch))
            {
                // Fingers of their own, after those of the taps.
                touch.source = static_cast<int64_t>(m_Options.taps.size() + i) + 1;
                touch.mouse = m_Options.drags[i].mouse;
                batch.push_back(touch);
            }
        }
        if (!batch.empty())
            m_Headless->InjectTouches(batch);
        // A quick drag's first step, a batch of its own after the press: the engine reads both in
        // its next frame, the finger already moved from where it went down.
        for (size_t i = 0; i < m_Options.drags.size(); ++i)
        {
            const PlayerDrag& drag = m_Options.drags[i];
            uikit::TouchInput touch;
            if (!drag.quick || static_cast<long>(frame) != drag.frame || !DragTouch(drag, drag.frame + 1, touch))
                continue;
            touch.source = static_cast<int64_t>(m_Options.taps.size() + i) + 1;
            touch.mouse = drag.mouse;
            m_Headless->InjectTouches({touch});
        }
    }

    // The scripted keys that go down or up after this frame, and the text typed after it, by the
    // window keyboard's rules (text first); they reach the engine with the next frame.
    void InjectScriptedKeys(uint64_t frame)
    {
        if (m_Headless == nullptr)
            return;
        const long presented = static_cast<long>(frame);
        std::vector<uikit::BackendEvent> events;
        const bool textInput = m_Headless->IsTextInputActive();
        for (const PlayerText& text : m_Options.texts)
        {
            if (text.frame != presented)
                continue;
            if (!textInput)
                std::fprintf(stderr, "player: --text after frame %ld: no text field has the focus\n", presented);
            uikit::TranslateTypedText(text.text, textInput, events);
        }
        for (const PlayerKey& key : m_Options.keys)
            if (key.frame == presented || key.frame + 1 == presented)
                uikit::TranslateNamedKey(key.name, key.frame == presented, textInput, events);
        for (const uikit::BackendEvent& event : events)
            m_Headless->QueueEvent(event);
    }

    // The drag's finger after the presented frame, when it changes then.
    static bool DragTouch(const PlayerDrag& drag, long presented, uikit::TouchInput& touch)
    {
        const long step = presented - drag.frame;
        if (step < 0 || step > drag.frames + 1)
            return false;
        const double share = static_cast<double>(std::min(step, drag.frames)) / static_cast<double>(drag.frames);
        touch.location = uikit::Point{drag.x0 + (drag.x1 - drag.x0) * share, drag.y0 + (drag.y1 - drag.y0) * share};
        touch.phase = step == 0 ? uikit::kTouchPhaseBegan
                                : (step == drag.frames + 1 ? uikit::kTouchPhaseEnded : uikit::kTouchPhaseMoved);
        return true;
    }

    const PlayerOptions& m_Options;
    PngFrameWriter* m_Writer;
    FrameDigestWriter* m_Digests;
    uikit::HeadlessBackend* m_Headless;
    std::function<void(double)> m_StepClock;
    // The engine's presented frames; the splash screen presented before them.
    uint64_t m_EngineFrames = 0;
    bool m_FrameUnwritten = false;
};

// Frames a run without a display stops after when no count was given, so that it ends.
constexpr long kHeadlessFallbackFrames = 300;

// The window backend when a display takes it, else the headless one.
uikit::Backend* ChooseBackend(PlayerOptions& options, uikit::SDLBackend& window, uikit::HeadlessBackend& headless)
{
    if (options.headless)
        return &headless;
    // Exact repeats in a window too: the clock steps with the frames.
    window.SetSteppedTime(HasCommandLineOption("fixedDeltaTime"));
    std::string reason;
    if (window.Start(reason))
        return &window;
    if (options.frames == 0)
        options.frames = kHeadlessFallbackFrames;
    std::fprintf(stderr, "Running headless for %ld frames: %s\n", options.frames, reason.c_str());
    return &headless;
}

// --threaded: the command-stream client in front of the selected device, with its render thread
// and the default ring.
GfxDevice* CreateThreadedGfxDevice(int rendererCode)
{
    return CreateClientGfxDevice(rendererCode, kClientDeviceThreaded, 0, nullptr);
}

// Display lists find a material's sheet again by the material's instance ID at every call.
int32_t MaterialIDOf(const Tintforge::PropertySheetOwner* owner)
{
    const Material* material = dynamic_cast<const Material*>(owner);
    return material != nullptr ? material->GetInstanceID() : 0;
}

const Tintforge::PropertySheet* MaterialSheetOf(int32_t instanceID)
{
    const Material* material = dynamic_cast<const Material*>(Object::IDToPointer(instanceID));
    return material != nullptr ? material->GetProperties() : nullptr;
}
// The frame files the options ask for, opened before the run; false with error when one cannot be.
bool OpenFrameOutputs(const PlayerOptions& options, std::unique_ptr<PngFrameWriter>& writer,
                      std::unique_ptr<FrameDigestWriter>& digests, std::string& error)
{
    if (!options.pngFolder.empty())
    {
        writer = std::make_unique<PngFrameWriter>();
        if (!writer->Open(options.pngFolder, error))
            return false;
    }
    if (!options.frameDigestFile.empty())
    {
        digests = std::make_unique<FrameDigestWriter>();
        if (!digests->Open(options.frameDigestFile, error))
            return false;
    }
    return true;
}

void ChooseGraphics(const PlayerOptions& options)
{
    if (options.gles2)
        SetRenderingAPICap(2);
    SetMetalOffered(options.metal && !options.gles2);
    SetPrintGLExtensions(options.verbose);
    if (options.threaded)
    {
        SetRealGfxDeviceFactory(&CreateGfxDevice);
        SetGfxDeviceChoice(&CreateThreadedGfxDevice);
        SheetOwnerLookup lookup;
        lookup.idOf = &MaterialIDOf;
        lookup.sheetOf = &MaterialSheetOf;
        SetSheetOwnerLookup(lookup);
    }
}

// The promotion server the options ask for, serving before the game reads the cloud address,
// which becomes the server's; false with error when it cannot start.
bool StartPromoServer(PlayerOptions& options, std::unique_ptr<PromoContentServer>& server, std::string& error)
{
    if (options.promoServerPort == 0)
        return true;
    server = std::make_unique<PromoContentServer>(options.promoFolder);
    if (!server->Start(static_cast<int>(options.promoServerPort), error))
        return false;
    options.cloudServer = server->BaseUrl();
    std::fprintf(stderr, "player: serving %s at %s/promo/\n", options.promoFolder.c_str(), options.cloudServer.c_str());
    return true;
}

// Sound goes to the device only with a window; headless runs stay silent unless asked for a file.
void ChooseSoundOutput(const PlayerOptions& options, bool windowed)
{
    if (!options.audioFile.empty())
        SetAudioKitOutput(audiokit::kOutputWavWriter, options.audioFile);
    else if (windowed)
        SetAudioKitOutput(audiokit::kOutputAutoDetect);
}

// A run that ended well fails when its frames could not all be written.
int CloseOutputs(int code, PngFrameWriter* writer, FrameDigestWriter* digests)
{
    std::string error;
    // The frames still being written.
    if (writer != nullptr && !writer->Finish(error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (code == 0)
            code = 1;
    }
    if (digests != nullptr && !digests->Close(error))
    {
        std::fprintf(stderr, "player: %s\n", error.c_str());
        if (code == 0)
            code = 1;
    }
    return code;
}

// A run that ended well fails when its sound file could not be written.
int CheckSoundFile(int code, const PlayerOptions& options)
{
    if (!options.audioFile.empty() && DidAudioKitOutputFail())
    {
        std::fprintf(stderr, "player: the sound mix could not be written to %s\n", options.audioFile.c_str());
        if (code == 0)
            code = 1;
    }
    return code;
}

int RunGame(const PlayerOptions& options, uikit::Backend& backend, uikit::HeadlessBackend& headless,
            uikit::SDLBackend& window, PngFrameWriter* writer, FrameDigestWriter* digests)
{
    PlayerEngineCalls engine;
    std::function<void(double)> stepClock;
    if (&backend == &headless)
        stepClock = [&headless](double now) { headless.StepClockTo(now); };
    else if (HasCommandLineOption("fixedDeltaTime"))
        stepClock = [&window](double now) { window.StepClockTo(now); };
    PlayerProgramController controller(engine, options, writer, digests, &backend == &headless ? &headless : nullptr,
                                       std::move(stepClock));
    const int code = RunShellApplication(backend, controller);
    // What is being recorded is finished while the views it may show over still exist.
    RemoveGameplayRecorder();
    return code == 0 && controller.FrameUnwritten() ? 1 : code;
}
}  // namespace

int main(int argc, char** argv)
{
    PlayerOptions options;
    std::string error;
    if (!ParsePlayerOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "player: %s\n\n%s", error.c_str(), PlayerUsage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(PlayerUsage(), stdout);
        return 0;
    }
#if !PLAYER_DEVELOPMENT_TOOLS
    if (options.debugPanel)
    {
        std::fprintf(stderr, "player: --debug-panel: this player was built without the development tools "
                             "(configure with -DENGINE_TEST_TOOLS=ON)\n");
        return 2;
    }
#endif
    std::unique_ptr<PngFrameWriter> writer;
    std::unique_ptr<FrameDigestWriter> digests;
    if (!OpenFrameOutputs(options, writer, digests, error))
    {
        std::fprintf(stderr, "player: %s\n", error.c_str());
        return 2;
    }
    std::error_code ignored;
    uikit::Bundle::Main().SetPath(std::filesystem::absolute(options.bundle, ignored).lexically_normal().string());

    ChooseGraphics(options);
    InstallPlayerEngineParts();
    // The game's classes beside the engine's.
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    Game::SetSnapshotSaver(&SaveSnapshotToCameraRoll);
    std::unique_ptr<PromoContentServer> promoServer;
    if (!StartPromoServer(options, promoServer, error))
    {
        std::fprintf(stderr, "player: --promo-server: %s\n", error.c_str());
        return 2;
    }
    Game::SvcGlobals::SetProgramServerAddress(options.cloudServer);
    if (!PrepareShellProcess(argc, argv))
        return -1;

    uikit::SDLBackend window;
    uikit::HeadlessBackend::Options headlessOptions;
    headlessOptions.steppedTime = true;
    uikit::HeadlessBackend headless(headlessOptions);
    uikit::Backend* backend = ChooseBackend(options, window, headless);
    ChooseSoundOutput(options, backend == &window);
    int code = RunGame(options, *backend, headless, window, writer.get(), digests.get());
    code = CloseOutputs(code, writer.get(), digests.get());
    // The cloud client's services run threads of their own (the analytics dispatcher, the ads'
    // install report): they end here, while everything they use still exists.
    svc::bind::shutdown();
    if (promoServer)
        promoServer->Stop();
    // Without a window system the URLs the game asked to open were only recorded: they are told here.
    for (const std::string& url : uikit::URLOpener::GetRecordedURLs())
        std::fprintf(stderr, "player: asked to open %s\n", url.c_str());
    code = CheckSoundFile(code, options);
    // The generation worker ends once the program no longer runs frames.
    StopProceduralGeneration();
    // The window goes once nothing draws on it any more.
    backend->Stop();
    return code;
}
