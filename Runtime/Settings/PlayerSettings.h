#pragma once
// The build's player configuration (context index 0): launch orientation and
// the orientations the interface may rotate to, the graphics interface and
// rendering resolution the shell may choose, display-surface formats, the
// accelerometer rate, audio category options, the bundle identifier, the
// default cursor, and options of other platforms that are stored and never
// used here. Loaded first of the preloaded managers and read-only afterwards.

#include <cstdint>
#include <string>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Objects/GameManager.h"

// Screen orientations of defaultScreenOrientation.
enum DefaultScreenOrientation
{
    kDefaultOrientationPortrait = 0,
    kDefaultOrientationPortraitUpsideDown = 1,
    kDefaultOrientationLandscapeRight = 2,
    kDefaultOrientationLandscapeLeft = 3,
    kDefaultOrientationAutoRotation = 4,
};

// The aspect ratios a standalone player offers, in memory order ("Others" first).
struct AspectRatios
{
    bool others = true;
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
};

class PlayerSettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = kPlayerSettingsClassID;

    explicit PlayerSettings(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    // With a graphics device, after a read (modes 1 and 2): the default cursor.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Rendering path to 0..2, colour space to 0..1.
    void CheckConsistency() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Index 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left;
    // any other logs "orientation out of range" and answers false.
    bool GetAutorotationAllowed(int orientation) const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // m_ActiveColorSpace when the device reads and writes sRGB, else 0.
    int GetValidatedColorSpace() const;
    // Hands the resolved default cursor and its hotspot to the cursor registry.
    void ApplyDefaultCursor();

    static void InitializeClass();
    static void PostInitializeClass();

    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = kDefaultOrientationAutoRotation;
    int32_t targetDevice = 2;
    int32_t targetGlesGraphics = 1;
    // -1 any interface; else only those numbered at most this (Metal 4, GLES 3.0 3, GLES 2.0 2).
    int32_t targetIOSGraphics = -1;
    // 0 native; 5, 6, 7 fixed sizes; 3, 4 a fraction the shell chooses; else native.
    int32_t targetResolution = 0;
    int32_t accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    int32_t defaultCursor = 0;
    Vector2f cursorHotspot;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool unusedFlag = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    bool d3d11ForceExclusiveMode = false;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int32_t videoMemoryForVertexBuffers = 0;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

private:
    // Clamps stored values that lie outside their documented ranges, with a warning.
    void ValidateLoadedValues();
};

// The manager at context index 0; null before the preload.
PlayerSettings* GetPlayerSettings();

void RegisterPlayerSettingsClass();
