/*
 * Loads and stores the player's settings, brings old values up to the present ones and hands the
 * default cursor to the engine. Transfer is the single description of the stream and also converts
 * old values as it passes them. After a read, ValidateLoadedValues forces two fields into range
 * with a warning, while CheckConsistency does the same silently. The cursor can be applied from
 * two places, AwakeFromLoad and PostInitializeClass, because the settings may be loaded before the
 * graphics device exists.
 */
#include "Runtime/Settings/PlayerSettings.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/CursorRecord.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"

namespace playersettings_detail
{
constexpr int32_t kPlayerSettingsVersion = 3;
// The graphics-interface value of old data that meant Metal.
constexpr int32_t kOldMetalGraphicsValue = 9000;
constexpr int32_t kMetalGraphicsValue = 4;

// Old resolution values: 2 meant native, 1 the 640 by 960 size.
int32_t UpgradedTargetResolution(int32_t value)
{
    // The value alone decides, without a look at a version. The results 0 and 6 are not old values
    // themselves, so converting twice changes nothing; that matters because Transfer converts on
    // every pass, writes included.
    if (value == 2)
        return 0;
    if (value == 1)
        return 6;
    return value;
}

template <class TransferFunction>
void TransferAspectRatios(TransferFunction& transfer, AspectRatios& ratios)
{
    BeginTransferRecord(transfer, "m_SupportedAspectRatios", "AspectRatios", &ratios);
    transfer.Transfer(ratios.ratio4x3, "4:3");
    transfer.Transfer(ratios.ratio5x4, "5:4");
    transfer.Transfer(ratios.ratio16x10, "16:10");
    transfer.Transfer(ratios.ratio16x9, "16:9");
    transfer.Transfer(ratios.others, "Others");
    // Comes before the record is closed, so the padding belongs to the record and follows its last
    // switch.
    transfer.Align();
    EndTransferRecord(transfer);
}

// Clamps to [minimum, maximum]; a changed value is reported.
void ClampStoredInt(int32_t& value, int32_t minimum, int32_t maximum, const char* name)
{
    // The stored value is kept aside because the warning names both it and its replacement: a
    // colour space of 5 with range [0, 1] is reported as 5 and becomes 1.
    const int32_t stored = value;
    value = stored < minimum ? minimum : (stored > maximum ? maximum : stored);
    if (value != stored)
        WarningString(FormatString("PlayerSettings: stored %s %d is out of range [%d, %d]; using %d.", name, stored,
                                   minimum, maximum, value));
}

int32_t ClampedInt(int32_t value, int32_t minimum, int32_t maximum)
{
    // Same limits as ClampStoredInt but with no report, for values that were not read from data.
    // The minimum is tested first, so it must not exceed the maximum.
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

void RegisterPlayerSettingsClassRecord()
{
    // The base class is put in place first, because the registration on the next line names it as
    // the parent.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kPlayerSettingsClassID, kGlobalGameManagerClassID, "PlayerSettings", sizeof(PlayerSettings),
                          ProduceObject<PlayerSettings>, false);
}

void CleanupPlayerSettingsClass() {}
}  // namespace playersettings_detail

using namespace playersettings_detail;

// The calls follow the stream field by field, and the Align calls are part of that layout.
// Reordering fields or dropping an Align shifts what is read after it. The strings are the names
// that go into the type tree, so renaming a member leaves the data alone while renaming a string
// changes the schema.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(targetIOSGraphics, "targetIOSGraphics");
    // Has to follow the transfer of the field, as a read fills it there: 9000 read from old data
    // is 4 from here on. A value already converted passes unchanged, so repeated transfers do no
    // harm.
    if (targetIOSGraphics == kOldMetalGraphicsValue)
        targetIOSGraphics = kMetalGraphicsValue;
    transfer.Transfer(targetResolution, "targetResolution");
    // Converts in place right after the read, so code that runs after the transfer sees present
    // values only: 2 becomes 0 and 1 becomes 6.
    targetResolution = UpgradedTargetResolution(targetResolution);
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.TransferString(companyName, "companyName");
    transfer.Align();
    transfer.TransferString(productName, "productName");
    transfer.Align();
    transfer.TransferPPtr(defaultCursor, "defaultCursor", "PPtr<Texture2D>");
    // The hotspot is written as a nested record with two children, so that the type tree shows a
    // "Vector2f" and not two loose numbers.
    BeginTransferRecord(transfer, "cursorHotspot", "Vector2f", &cursorHotspot);
    transfer.Transfer(cursorHotspot.x, "x");
    transfer.Transfer(cursorHotspot.y, "y");
    EndTransferRecord(transfer);
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // This name and the next contain spaces and differ from their members. They are the stored
    // field names and have to stay as spelled.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    // Carried through unchanged to keep its place in the run; without it the fields up to the next
    // Align would move.
    transfer.Transfer(unusedFlag, "unusedFlag");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11ForceExclusiveMode, "d3d11ForceExclusiveMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    // A nested record in the middle of the stream; it does its own alignment, so none is needed
    // after it.
    TransferAspectRatios(transfer, m_SupportedAspectRatios);
    transfer.TransferString(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Align();
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Align();
}

// Transfer is defined in this source file, so the kinds used elsewhere are instantiated here.
// Remapping has no entry because TransferRemapPPtrs does not go through Transfer.
template void PlayerSettings::Transfer(BinaryReadTransfer&);
template void PlayerSettings::Transfer(BinaryWriteTransfer&);
template void PlayerSettings::Transfer(TypeTreeTransfer&);

void PlayerSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void PlayerSettings::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Runs once the whole object has been read, so a value out of range is corrected before
    // AwakeFromLoad or other code uses it. Writing does no such check.
    ValidateLoadedValues();
}

void PlayerSettings::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The cursor is the one reference that Transfer describes, so it is remapped directly. A new
    // reference field has to be added here too.
    transfer.RemapPPtr(defaultCursor);
}

void PlayerSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "PlayerSettings", this, kNoFieldFlags);
    // Sets the version on the "Base" node, which must still be the active one; once a child is
    // open the version would land on that child.
    transfer.SetVersion(kPlayerSettingsVersion);
    Transfer(transfer);
    transfer.EndTransfer();
}

void PlayerSettings::ValidateLoadedValues()
{
    // These limits are repeated in CheckConsistency; a new rendering path or colour space has to
    // be allowed in both.
    ClampStoredInt(m_RenderingPath, 0, 2, "m_RenderingPath");
    ClampStoredInt(m_ActiveColorSpace, 0, 1, "m_ActiveColorSpace");
}

void PlayerSettings::CheckConsistency()
{
    m_RenderingPath = ClampedInt(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = ClampedInt(m_ActiveColorSpace, 0, 1);
}

void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    // Other load modes leave the cursor alone, and so does a load that comes before the graphics
    // device is created. For that early load the cursor is applied by PostInitializeClass.
    if ((mode == kPersistentManagerAwakeFromLoad || mode == kSceneLoadAwakeFromLoad) && IsGfxDeviceCreated())
        ApplyDefaultCursor();
}

bool PlayerSettings::GetAutorotationAllowed(int orientation) const
{
    // Maps 0 to portrait, 1 to upside-down portrait, 2 to landscape right and 3 to landscape left.
    // Right comes before left, so the order must match the numbering the caller uses. Other
    // numbers log an error and count as not allowed. The useOSAutorotation switch plays no part in
    // the answer.
    switch (orientation)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetValidatedColorSpace() const
{
    // Without sRGB support on the device the answer is 0 whatever is stored. The member is left as
    // it is, so a write still saves the chosen value.
    return GetDeviceCaps().hasSRGB ? m_ActiveColorSpace : 0;
}

void PlayerSettings::ApplyDefaultCursor()
{
    Object* texture = ResolveInstanceID(defaultCursor);
    // An unset or unresolved reference changes nothing: the cursor in use stays, it is not
    // cleared.
    if (texture != nullptr)
        SetDefaultCursor(texture, cursorHotspot.x, cursorHotspot.y);
}

void PlayerSettings::InitializeClass()
{
    // The last argument is the name that Transfer uses today and the middle one is the earlier
    // name. If a field is renamed again in Transfer, the last argument here has to follow.
    RegisterRenamedField("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterRenamedField("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void PlayerSettings::PostInitializeClass()
{
    // The settings may not be loaded when this runs. In that case nothing happens here, and a
    // later AwakeFromLoad can apply the cursor.
    if (PlayerSettings* settings = GetPlayerSettings())
        settings->ApplyDefaultCursor();
}

PlayerSettings* GetPlayerSettings()
{
    return static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings));
}

void RegisterPlayerSettingsClass()
{
    // Unlike the other settings classes here, this one passes callbacks in the last three places
    // as well: the renamed fields are registered by the first of them and the cursor is applied by
    // the second.
    RegisterClassCallbacks(kPlayerSettingsClassID, RegisterPlayerSettingsClassRecord, PlayerSettings::InitializeClass,
                           PlayerSettings::PostInitializeClass, CleanupPlayerSettingsClass);
}
