#pragma once
// Drives the player as the shell would, without graphics: a data folder
// compiled from a scene description, recording stand-ins for what the player
// reaches through its slots (a null graphics device, rendering, GUI,
// particles, shell, audio and the module hooks), a clock the test advances,
// and small engine classes for level content: a probe behaviour that counts
// its updates and messages, a renderer with a lightmap index, a level manager
// and assets.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Modules/IAudio.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManagerNode.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Player/GUIServices.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/Modules/ParticleServices.h"
#include "Runtime/Player/RenderingServices.h"
#include "Runtime/Player/ShellServices.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace playertest
{
enum
{
    kProbeClassID = 201,
    // Class IDs the engine gives these kinds; the test classes stand in for them.
    kTestRendererClassID = kRendererClassID,
    kTestLevelManagerClassID = kRenderSettingsClassID,
};

// Everything the stand-ins and the probes saw, in order.
std::vector<std::string>& Events();
// Events that start with the prefix.
std::vector<std::string> EventsStartingWith(const std::string& prefix);
size_t CountEvents(const std::string& event);

// Counts its updates and records the messages it receives as "<id>.<message>(<argument>)".
class ProbeBehaviour : public Behaviour
{
public:
    static constexpr int kClassID = kProbeClassID;
    explicit ProbeBehaviour(MemoryLabel label);
    ~ProbeBehaviour() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int32_t m_Probe = 0;
    // A referenced object (instance ID), followed when the probe is kept across loads.
    int32_t m_Reference = 0;

    // Updates, fixed updates and late updates by probe ID.
    static std::map<int, int>& UpdateCounts();
    static std::map<int, int>& FixedUpdateCounts();
    static std::map<int, int>& LateUpdateCounts();
    // Runs inside Update when set.
    static void (*s_DuringUpdate)(ProbeBehaviour& probe);
    // Records "<id>.Update", "<id>.FixedUpdate" and "<id>.LateUpdate" as events while set.
    static bool s_RecordUpdates;

private:
    BehaviourManagerNode m_UpdateNode;
    BehaviourManagerNode m_FixedNode;
    BehaviourManagerNode m_LateNode;
};

// A renderer's lightmap index, as the rendering stand-in reads and writes it.
class TestRenderer : public Component
{
public:
    static constexpr int kClassID = kTestRendererClassID;
    explicit TestRenderer(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    int32_t m_LightmapIndex = 255;
};

class TestLevelManager : public LevelGameManager
{
public:
    static constexpr int kClassID = kTestLevelManagerClassID;
    explicit TestLevelManager(MemoryLabel label) : LevelGameManager(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    int32_t m_Marker = 0;
};

// An asset with a name, stored under the class ID it is made for.
template <int ClassID>
class TestAssetOf : public NamedObject
{
public:
    static constexpr int kClassID = ClassID;
    explicit TestAssetOf(MemoryLabel label) : NamedObject(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferTypeTree(TypeTreeTransfer& transfer) override
    {
        transfer.BeginTransfer("Base", GetClassName(), this, kNoFieldFlags);
        TransferName(transfer);
        transfer.EndTransfer();
    }
};
typedef TestAssetOf<kMeshClassID> TestMesh;

// Each stand-in records every call into its slot as an event.
void Record(const std::string& event);

class RecordingDevice : public NullGfxDevice
{
public:
    bool IsValidState() override { return valid; }
    bool HandleInvalidState() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void ResetFrameStats() override;
    void FinishRendering() override { Record("FinishRendering"); }
    void InvalidateState() override { Record("InvalidateState"); }

    bool valid = true;
    bool restorable = true;
    // The fixed-step count the present step read, one entry per present.
    std::vector<int> presentedFixedStepCounts;
};

class RecordingRendering : public RenderingServices
{
public:
    void NotifyInvisible() override { Record("NotifyInvisible"); }
    void UpdateRendererRegistrations() override { Record("UpdateRendererRegistrations"); }
    void RenderOffscreenCameras() override { Record("RenderOffscreenCameras"); }
    void RenderOnscreenCameras() override { Record("RenderOnscreenCameras"); }
    void ClearIntermediateRenderers() override { Record("ClearIntermediateRenderers"); }
    int GetLightmapIndex(Object& renderer) override;
    void SetLightmapIndex(Object& renderer, int index) override;
    void UpdateAllSkinnedMeshes() override { Record("UpdateAllSkinnedMeshes"); }
    void InitShaderLanguageRuntime() override { Record("InitShaderLanguageRuntime"); }
    void LoadErrorShader() override { Record("LoadErrorShader"); }
    void CleanupShaders() override { Record("CleanupShaders"); }
    void ApplyFallbacks() override { Record("ApplyFallbacks"); }
    void DropAllPropertySheets() override { Record("DropAllPropertySheets"); }
    void CreateTemporaryRenderTexturePool() override { Record("CreateTemporaryRenderTexturePool"); }
    void DestroyTemporaryRenderTexturePool() override { Record("DestroyTemporaryRenderTexturePool"); }
    void ReleaseStaleTemporaryRenderTextures(int maxAge) override
    {
        Record("ReleaseStaleTemporaryRenderTextures(" + std::to_string(maxAge) + ")");
    }
    void UpdateProceduralMaterials() override { Record("UpdateProceduralMaterials"); }
    // Called on the loading thread: not recorded.
    void BeginProceduralMaterialLoad() override {}
    void WaitForProceduralMaterials(LoadProgress*) override {}
};

class RecordingGUI : public GUIServices
{
public:
    void CreateGUIManager() override { Record("CreateGUIManager"); }
    void DestroyGUIManager() override { Record("DestroyGUIManager"); }
    bool DoGUIPass() override
    {
        Record("DoGUIPass");
        return usesMouse;
    }
    void Repaint() override { Record("Repaint"); }
    void ClearEventQueue() override { Record("ClearEventQueue"); }
    void AdvanceFontFrame() override { Record("AdvanceFontFrame"); }
    void FreeGUIStates() override { Record("FreeGUIStates"); }
    void FreeStaleGUIStates() override { Record("FreeStaleGUIStates"); }
    void SetDefaultGUIFont(Object* font) override { Record(font == nullptr ? "SetDefaultGUIFont(null)" : "SetDefaultGUIFont"); }
    void CollectUnusedTextMeshes() override { Record("CollectUnusedTextMeshes"); }
    void ClearTextMeshCache() override { Record("ClearTextMeshCache"); }

    bool usesMouse = false;
};

class RecordingParticles : public ParticleServices
{
public:
    void BeginUpdateAll() override { Record("BeginUpdateAll"); }
    void EndUpdateAll() override { Record("EndUpdateAll"); }
    void UpdateAllEmitters() override { Record("UpdateAllEmitters"); }
    void SyncJobs() override { Record("SyncJobs"); }
};

class RecordingShell : public ShellServices
{
public:
    void ProcessDeferredPlatformEvents() override { Record("ProcessDeferredPlatformEvents"); }
    void ProcessGameCenterCallbacks() override { Record("ProcessGameCenterCallbacks"); }
    void ProcessSendMessageQueue() override { Record("ProcessSendMessageQueue"); }
    void KeyboardHide() override { Record("KeyboardHide"); }
    void* HardwareStatsReport() override;
    void ReleaseStatsRequest(void* request) override;
    void SynchronizeUserDefaults() override { Record("SynchronizeUserDefaults"); }
    void ShellCleanup() override { Record("ShellCleanup"); }
    void FramerateChanged(int targetFrameRate) override
    {
        Record("FramerateChanged(" + std::to_string(targetFrameRate) + ")");
    }

    int hardwareReportsOpen = 0;

private:
    int m_HardwareReport = 0;
};

class RecordingAudio : public IAudio
{
public:
    void SetPause(bool paused) override { Record(paused ? "Audio.SetPause(true)" : "Audio.SetPause(false)"); }
    void FixedUpdate() override { Record("Audio.FixedUpdate"); }
    void Update() override { Record("Audio.Update"); }
    void StopVideoTextures() override { Record("Audio.StopVideoTextures"); }
    void UpdateVideoTextures() override { Record("Audio.UpdateVideoTextures"); }
    void OnLevelLoad() override { Record("Audio.OnLevelLoad"); }
    AudioClip* CreateAudioClipFromWebRequest(WWW&, bool, bool, bool, int) override { return nullptr; }
    AudioClip* CreateAudioClipFromDownloadedData(WWW&) override { return nullptr; }
    bool IsFormatSupported(const char*) override { return false; }
    void AwakeAudioManager(int) override { Record("Audio.AwakeAudioManager"); }
};

struct RecordingServices
{
    RecordingDevice device;
    RecordingRendering rendering;
    RecordingGUI gui;
    RecordingParticles particles;
    RecordingShell shell;
    RecordingAudio audio;

    void Install();
    void Uninstall();
};

// Installs every module hook slot with a recorder ("Hook.<slot name>"); clears them again.
void InstallRecordingHooks();
void ClearHooks();

// The clock the time manager reads, advanced by the test.
void SetTestClock(double seconds);
void AdvanceTestClock(double seconds);

// The application bundle: a temporary folder with the data folder "Data" inside.
class PlayerTest : public ::testing::Test
{
protected:
    PlayerTest();
    ~PlayerTest() override;

    std::string DataFolder() const;
    std::string DataFile(const std::string& name) const;
    // Compiles the scene description into the folder (the data folder by
    // default), with the classes registered and their callbacks run around it
    // as the scene compiler program does; never while the player runs.
    void CompileDataFolder(const std::string& description, const std::string& folder = std::string());
    bool ConsoleContains(const std::string& text) const;

    // The shell's start-up: the scripting side, both phases and the first level.
    bool StartPlayer();
    // The scripting side alone, as the shell runs it before the engine starts.
    void StartScripting();
    void RunFrames(int count, double secondsPerFrame = 0.02);
    void ShutDown();

    testsupport::TempDirectory m_Bundle;
    RecordingServices m_Services;
    LogMessageCapture m_Log;
    std::vector<std::string> m_Console;
    bool m_Started = false;
};

// The global managers "mainData" holds, as entries of a description's "objects" list.
std::string GlobalManagerObjects(const std::string& version = "4.6.9f1");

// Instance ID of the live probe with that ID, 0 when none.
int FindProbe(int probe);
// Live objects of the class (and derived), in the object table.
int CountLiveObjects(int classID);
}  // namespace playertest
