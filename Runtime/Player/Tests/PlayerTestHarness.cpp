/*
 * Lets tests run the real player loop with a clock they move by hand and with services that write
 * down what they are asked. The fixture's constructor resets the shared state and installs the
 * clock, the console capture and the services; its destructor shuts down a player still running
 * and then takes them out again. In between, CompileDataFolder writes the data, StartPlayer loads
 * it, RunFrames moves the clock and calls the loop. Probes, services and hooks all append to one
 * list, Events(), so the order of calls across them can be checked.
 */
#include "Runtime/Player/Tests/PlayerTestHarness.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Camera/CameraScriptCalls.h"
#include "Runtime/MeshRenderer/RendererInternalCalls.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/ClassRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/ScriptingRuntimeInitialization.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Settings/TimeManager.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace playertest
{
// Called at the end of each probe's Update while set, so a test can act in the middle of a frame.
// The fixture sets it to null before and after each test.
void (*ProbeBehaviour::s_DuringUpdate)(ProbeBehaviour& probe) = nullptr;
bool ProbeBehaviour::s_RecordUpdates = false;

namespace
{
double g_TestClock = 0.0;
// Points at the running fixture's m_Console and is not owned. It is null between tests, and lines
// printed then are dropped.
std::vector<std::string>* g_ConsoleLines = nullptr;

double ReadTestClock() { return g_TestClock; }

int CaptureConsole(int, const char* format, va_list args)
{
    char line[1024];
    std::vsnprintf(line, sizeof(line), format, args);
    if (g_ConsoleLines != nullptr)
        g_ConsoleLines->push_back(line);
    return 0;
}



// The cast holds because the handlers that call this are registered for the probe class only.
// Probe 1 told of a pause gives "1.OnApplicationPause(true)"; a message without an argument ends
// in "()".
void RecordMessage(Object* receiver, const char* message, const std::string& argument)
{
    const int probe = static_cast<ProbeBehaviour*>(receiver)->m_Probe;
    Events().push_back(std::to_string(probe) + "." + message + "(" + argument + ")");
}

void OnLevelWasLoaded(Object* receiver, int, MessageData& data)
{
    RecordMessage(receiver, "OnLevelWasLoaded", std::to_string(data.GetInt()));
}
void OnApplicationPause(Object* receiver, int, MessageData& data)
{
    RecordMessage(receiver, "OnApplicationPause", data.GetBool() ? "true" : "false");
}
void OnApplicationFocus(Object* receiver, int, MessageData& data)
{
    RecordMessage(receiver, "OnApplicationFocus", data.GetBool() ? "true" : "false");
}
void OnApplicationQuit(Object* receiver, int, MessageData&)
{
    InputManager* input = GetInputManager();
    RecordMessage(receiver, "OnApplicationQuit", input != nullptr && input->GetQuitRequested() ? "quit requested" : "");
}

void RegisterProbeClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kProbeClassID, kBehaviourClassID, "ProbeBehaviour", sizeof(ProbeBehaviour),
                          ProduceObject<ProbeBehaviour>, false);
}

void InitProbeClass()
{
    RegisterMessageHandler(kProbeClassID, kOnLevelWasLoaded, OnLevelWasLoaded, 0);
    RegisterMessageHandler(kProbeClassID, kOnApplicationPause, OnApplicationPause, 0);
    RegisterMessageHandler(kProbeClassID, kOnApplicationFocus, OnApplicationFocus, 0);
    RegisterMessageHandler(kProbeClassID, kOnApplicationQuit, OnApplicationQuit, 0);
}

void RegisterRendererClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kTestRendererClassID, kComponentClassID, "Renderer", sizeof(TestRenderer),
                          ProduceObject<TestRenderer>, false);
}

void RegisterLevelManagerClass()
{
    RegisterBaseClassIfMissing(kLevelGameManagerClassID);
    Object::RegisterClass(kTestLevelManagerClassID, kLevelGameManagerClassID, "RenderSettings",
                          sizeof(TestLevelManager), ProduceObject<TestLevelManager>, false);
}

void RegisterAssetClasses()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kMeshClassID, kNamedObjectClassID, "Mesh", sizeof(TestMesh), ProduceObject<TestMesh>,
                          false);
}

// The shell's program entry adds its classes to the engine's list the same way.
void RegisterTestClassCallbacks()
{
    RegisterClassCallbacks(kProbeClassID, RegisterProbeClass, InitProbeClass, nullptr, nullptr);
    RegisterClassCallbacks(kTestRendererClassID, RegisterRendererClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kTestLevelManagerClassID, RegisterLevelManagerClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kMeshClassID, RegisterAssetClasses, nullptr, nullptr, nullptr);
}

// Makes one plain function per slot, since a hook is called without anything to tell it which one
// it is. Slot indexes kNames, so the order there must match the numbers in InstallRecordingHooks:
// RecordHook<4> is set as fixedStepPhysicsHook and logs "Hook.FixedStepPhysics". The valid slots
// are 0 to 20.
template <int Slot>
void RecordHook()
{
    static const char* const kNames[] = {
        "FixedStepAnimatorEnd", "UpdateAnimatorEnd", "UpdateAnimator", "FixedStepAnimator",
        "FixedStepPhysics", "FramePhysics", "TimeScaleZeroPhysics", "PreRenderPhysics",
        "FixedStepPhysicsPreStep", "FramePhysics2D", "FixedStepPhysics2D", "NavMeshUpdate",
        "UpdateAnimation", "FixedStepAnimation", "CanvasRender", "CanvasRenderOverlay",
        "CanvasRenderWithView", "CanvasFrameStart", "CanvasPrepare", "CanvasWillRender", "TimeUpdated"};
    Events().push_back(std::string("Hook.") + kNames[Slot]);
}
}  // namespace

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// Returns copies in the order of recording, so the result outlives a later Events().clear(). An
// event shorter than the prefix does not match; an empty prefix matches everything.
std::vector<std::string> EventsStartingWith(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& event : Events())
        if (event.compare(0, prefix.size(), prefix) == 0)
            found.push_back(event);
    return found;
}

size_t CountEvents(const std::string& event)
{
    size_t count = 0;
    for (const std::string& recorded : Events())
        count += recorded == event ? 1 : 0;
    return count;
}

void Record(const std::string& event) { Events().push_back(event); }

// ---- probe ----

ProbeBehaviour::ProbeBehaviour(MemoryLabel label)
    : Behaviour(label), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this)
{
}

ProbeBehaviour::~ProbeBehaviour() = default;

// Base first, then m_Probe, then m_Reference. TransferRead gets no field names to go by, so it
// must keep this order, and TransferTypeTree must describe the same one; a new field belongs in
// the same place in all three.
void ProbeBehaviour::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::TransferWrite(transfer);
    transfer.Transfer(m_Probe);
    transfer.TransferPPtr(m_Reference);
}

void ProbeBehaviour::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::TransferRead(transfer);
    transfer.Transfer(m_Probe);
    transfer.TransferPPtr(m_Reference);
}

void ProbeBehaviour::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ProbeBehaviour", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Probe, "m_Probe");
    transfer.TransferPPtr(m_Reference, "m_Reference", "PPtr<Object>", kNoFieldFlags);
    transfer.EndTransfer();
}

void ProbeBehaviour::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::TransferRemapPPtrs(transfer);
    transfer.RemapPPtr(m_Reference, kStrongPPtrFieldFlag);
}

// The count goes up first and the callback comes last, so a callback that reads UpdateCounts()
// already finds this update included.
void ProbeBehaviour::Update()
{
    ++UpdateCounts()[m_Probe];
    if (s_RecordUpdates)
        Record(std::to_string(m_Probe) + ".Update");
    if (s_DuringUpdate != nullptr)
        s_DuringUpdate(*this);
}

void ProbeBehaviour::FixedUpdate()
{
    ++FixedUpdateCounts()[m_Probe];
    if (s_RecordUpdates)
        Record(std::to_string(m_Probe) + ".FixedUpdate");
}

void ProbeBehaviour::LateUpdate()
{
    ++LateUpdateCounts()[m_Probe];
    if (s_RecordUpdates)
        Record(std::to_string(m_Probe) + ".LateUpdate");
}

void ProbeBehaviour::AddToManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, 0);
    GetLateBehaviourManager().AddBehaviour(m_LateNode, 0);
}

// Must undo all three additions of AddToManager. The nodes are members of the probe and point back
// to it, so one left in a manager's list would dangle once the probe is destroyed.
void ProbeBehaviour::RemoveFromManager()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
}

// Keyed by m_Probe rather than by object, so probes with the same number share a count, and the
// counts can still be read after the probes are gone. Reading a missing number through [] gives 0.
std::map<int, int>& ProbeBehaviour::UpdateCounts()
{
    static std::map<int, int> counts;
    return counts;
}

std::map<int, int>& ProbeBehaviour::FixedUpdateCounts()
{
    static std::map<int, int> counts;
    return counts;
}

std::map<int, int>& ProbeBehaviour::LateUpdateCounts()
{
    static std::map<int, int> counts;
    return counts;
}

void TestRenderer::TransferWrite(BinaryWriteTransfer& transfer)
{
    Component::TransferWrite(transfer);
    transfer.Transfer(m_LightmapIndex);
}

void TestRenderer::TransferRead(BinaryReadTransfer& transfer)
{
    Component::TransferRead(transfer);
    transfer.Transfer(m_LightmapIndex);
}

void TestRenderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Renderer", this, kNoFieldFlags);
    Component::Transfer(transfer);
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
    transfer.EndTransfer();
}

// Unlike the probe and the renderer, this class transfers nothing of its base: reading, writing
// and the type tree agree on m_Marker alone.
void TestLevelManager::TransferWrite(BinaryWriteTransfer& transfer) { transfer.Transfer(m_Marker); }
void TestLevelManager::TransferRead(BinaryReadTransfer& transfer) { transfer.Transfer(m_Marker); }

void TestLevelManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "RenderSettings", this, kNoFieldFlags);
    transfer.Transfer(m_Marker, "m_Marker");
    transfer.EndTransfer();
}

// ---- recording services ----

bool RecordingDevice::HandleInvalidState()
{
    // An invalid device recovers here only if the test left restorable set; otherwise valid keeps
    // its value and each further call returns false again.
    Record("HandleInvalidState");
    if (restorable)
        valid = true;
    return valid;
}

void RecordingDevice::BeginFrame()
{
    Record("BeginFrame");
    m_InsideFrame = true;
}

void RecordingDevice::EndFrame()
{
    Record("Device.EndFrame");
    m_InsideFrame = false;
}

void RecordingDevice::PresentFrame()
{
    Record("PresentToScreen");
    presentedFixedStepCounts.push_back(GetFrameTimings().fixedStepCount);
}

void RecordingDevice::ResetFrameStats()
{
    Record("ResetFrameStats");
    NullGfxDevice::ResetFrameStats();
}

int RecordingRendering::GetLightmapIndex(Object& renderer) { return static_cast<TestRenderer&>(renderer).m_LightmapIndex; }

void RecordingRendering::SetLightmapIndex(Object& renderer, int index)
{
    static_cast<TestRenderer&>(renderer).m_LightmapIndex = index;
}

// Hands out the address of a member as a token, which ReleaseStatsRequest recognises by comparing
// pointers. Other requests are logged there but leave the counter alone, so hardwareReportsOpen is
// the number of hardware reports not yet released.
void* RecordingShell::HardwareStatsReport()
{
    Record("HardwareStatsReport");
    ++hardwareReportsOpen;
    return &m_HardwareReport;
}

void RecordingShell::ReleaseStatsRequest(void* request)
{
    Record("ReleaseStatsRequest");
    if (request == &m_HardwareReport)
        --hardwareReportsOpen;
}

// The engine is given the addresses of members, so Uninstall has to run before this object is
// destroyed. A service added here needs its null in Uninstall too.
void RecordingServices::Install()
{
    SetGfxDevice(&device);
    SetRenderingServices(&rendering);
    SetGUIServices(&gui);
    SetParticleServices(&particles);
    SetShellServices(&shell);
    SetIAudio(&audio);
}

void RecordingServices::Uninstall()
{
    SetGfxDevice(nullptr);
    SetRenderingServices(nullptr);
    SetGUIServices(nullptr);
    SetParticleServices(nullptr);
    SetShellServices(nullptr);
    SetIAudio(nullptr);
}

void InstallRecordingHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.fixedStepAnimatorEndHook = RecordHook<0>;
    hooks.updateAnimatorEndHook = RecordHook<1>;
    hooks.updateAnimatorHook = RecordHook<2>;
    hooks.fixedStepAnimatorHook = RecordHook<3>;
    hooks.fixedStepPhysicsHook = RecordHook<4>;
    hooks.framePhysicsHook = RecordHook<5>;
    hooks.timeScaleZeroPhysicsHook = RecordHook<6>;
    hooks.preRenderPhysicsHook = RecordHook<7>;
    hooks.fixedStepPhysicsPreStepHook = RecordHook<8>;
    hooks.framePhysics2DHook = RecordHook<9>;
    hooks.fixedStepPhysics2DHook = RecordHook<10>;
    hooks.navMeshUpdateHook = RecordHook<11>;
    hooks.updateAnimationHook = RecordHook<12>;
    hooks.fixedStepAnimationHook = RecordHook<13>;
    hooks.canvasRenderHook = RecordHook<14>;
    hooks.canvasRenderOverlayHook = RecordHook<15>;
    hooks.canvasRenderWithViewHook = RecordHook<16>;
    hooks.canvasFrameStartHook = RecordHook<17>;
    hooks.canvasPrepareHook = RecordHook<18>;
    hooks.canvasWillRenderHook = RecordHook<19>;
    hooks.timeUpdatedHook = RecordHook<20>;
}

void ClearHooks() { GetPlayerLoopHooks() = PlayerLoopHooks(); }

void SetTestClock(double seconds) { g_TestClock = seconds; }
void AdvanceTestClock(double seconds) { g_TestClock += seconds; }

// ---- the fixture ----

PlayerTest::PlayerTest()
{
    static const bool s_RuntimeStarted = [] {
        InitializeRuntimeOnce();
        return true;
    }();
    (void)s_RuntimeStarted;
    Events().clear();
    ProbeBehaviour::UpdateCounts().clear();
    ProbeBehaviour::FixedUpdateCounts().clear();
    ProbeBehaviour::LateUpdateCounts().clear();
    ProbeBehaviour::s_DuringUpdate = nullptr;
    ProbeBehaviour::s_RecordUpdates = false;
    CreateDirectoryRecursive(DataFolder());
    SetTestClock(0.0);
    SetTimeManagerClock(ReadTestClock);
    g_ConsoleLines = &m_Console;
    SetConsolePrintHook(CaptureConsole);
    m_Services.Install();
    GetPlayerState() = PlayerState();
}

PlayerTest::~PlayerTest()
{
    // Comes before the services are taken out, because the shut-down still calls them, for example
    // to release the hardware report. A test that has called ShutDown itself left m_Started false,
    // so the player is not stopped twice.
    if (m_Started)
        ShutDown();
    m_Services.Uninstall();
    ClearHooks();
    SetConsolePrintHook(nullptr);
    g_ConsoleLines = nullptr;
    SetTimeManagerClock(nullptr);
    ProbeBehaviour::s_DuringUpdate = nullptr;
    ProbeBehaviour::s_RecordUpdates = false;
}

std::string PlayerTest::DataFolder() const { return m_Bundle.File("Data"); }
std::string PlayerTest::DataFile(const std::string& name) const { return DataFolder() + "/" + name; }

bool PlayerTest::ConsoleContains(const std::string& text) const
{
    for (const std::string& line : m_Console)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void PlayerTest::CompileDataFolder(const std::string& description, const std::string& folder)
{
    // The classes are registered and cleaned up again below, which must not happen under a running
    // player. A failed assertion leaves only this function, not the test that called it.
    ASSERT_FALSE(m_Started);
    StartScripting();
    RegisterAllClasses();
    RegisterTestClassCallbacks();
    CallClassRegisterCallbacks();
    CallClassInitCallbacks();
    std::string error;
    const bool compiled = CompileScene(description, "scene.json", folder.empty() ? DataFolder() : folder, error);
    // Done before the result is checked, so a failed compilation does not leave the classes
    // initialised for the next start.
    CallClassCleanupCallbacks();
    ASSERT_TRUE(compiled) << error;
}

void PlayerTest::StartScripting()
{
    // The player registers the cameras' and renderers' calls with its rendering, and the canvas's and
    // the text's with their modules, which these tests go without.
    RegisterCameraScriptCalls();
    RegisterRendererInternalCalls();
    RegisterCanvasInternalCalls();
    RegisterTextInternalCalls();
    const char* noArguments[] = {""};
    InitializeScriptingRuntime(DataFile("Managed").c_str(), DataFile("Managed").c_str(), 1, noArguments);
}

bool PlayerTest::StartPlayer()
{
    StartScripting();
    RegisterTestClassCallbacks();
    const bool started = PlayerInitEngineNoGraphics(DataFolder(), m_Bundle.Path());
    // Set from what exists, not from the returned result: a start that fails after the persistent
    // manager was created still needs a shut-down, and the destructor then does it. With no
    // mainData there is no manager, so m_Started stays false.
    m_Started = GetPersistentManager() != nullptr;
    if (!started || !PlayerInitEngineGraphics())
        return false;
    PlayerStartFirstLevel();
    return true;
}

void PlayerTest::RunFrames(int count, double secondsPerFrame)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves on even while paused; only the loop is skipped. RunFrames(3) in a paused
        // player adds three frames' time and runs no frame.
        AdvanceTestClock(secondsPerFrame);
        if (GetPlayerPause() == 0)
            PlayerLoop();
    }
}

void PlayerTest::ShutDown()
{
    ShutdownPlayer();
    m_Started = false;
}

std::string GlobalManagerObjects(const std::string& version)
{
    // Gives a bare list without brackets, so callers put it between "[" and "]" and may add
    // objects after a comma. The version is pasted in unescaped and must not contain quotes or
    // backslashes.
    return R"({"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"},
              {"class": "QualitySettings"},
              {"class": "BuildSettings", "fields": {"m_Version": ")" +
           version + R"(", "usesOnMouseEvents": false}})";
}

// Returns the instance ID of the first probe with this number, or 0 if there is none, so tests
// compare with 0.
int FindProbe(int probe)
{
    std::vector<Object*> probes;
    Object::FindObjectsOfType(kProbeClassID, &probes, false);
    for (Object* object : probes)
        if (static_cast<ProbeBehaviour*>(object)->m_Probe == probe)
            return object->GetInstanceID();
    return 0;
}

int CountLiveObjects(int classID)
{
    std::vector<int> ids;
    // Only the returned count is used; the IDs are thrown away. With two game objects in the
    // level, kGameObjectClassID gives 2.
    return Object::FindInstanceIDsOfType(classID, &ids, false);
}
}  // namespace playertest
