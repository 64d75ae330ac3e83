/*
 * Loads a level's lightmap references and turns them into the flat table of device handles used
 * for drawing. Transfer moves the stored references and modes, TransferRead then checks the mode,
 * and AwakeFromLoad builds the table, which is itself not stored. AppendLightmaps extends the list
 * and rebuilds the table. The table is a copy of what the references resolved to at that moment,
 * so a later change to the list shows in it only after another rebuild.
 */
#include "Runtime/Settings/LightmapSettings.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TextureSettingsTarget.h"
#include "Runtime/Settings/TransferRecord.h"

namespace lightmapsettings_detail
{
// Two stored references of two 32-bit values each.
constexpr size_t kStoredLightmapDataSize = 16;

// The third reference is left out on purpose of the layout: two references of 8 bytes make the 16
// of kStoredLightmapDataSize. Adding a field here means changing that constant too.
template <class TransferFunction>
void TransferLightmapData(TransferFunction& transfer, LightmapData& data)
{
    transfer.TransferPPtr(data.m_Lightmap, "m_Lightmap", "PPtr<Texture2D>");
    transfer.TransferPPtr(data.m_IndirectLightmap, "m_IndirectLightmap", "PPtr<Texture2D>");
}

TextureID DeviceHandleOf(int32_t instanceID)
{
    // The texture is resolved even when no settings target is installed. Either one missing gives
    // handle 0, the same value as an empty entry.
    Object* texture = ResolveInstanceID(instanceID);
    TextureSettingsTarget* textures = GetTextureSettingsTarget();
    return texture != nullptr && textures != nullptr ? textures->GetTextureDeviceHandle(texture) : 0;
}

void RegisterLightmapSettingsClassRecord()
{
    RegisterBaseClassIfMissing(kLevelGameManagerClassID);
    Object::RegisterClass(kLightmapSettingsClassID, kLevelGameManagerClassID, "LightmapSettings",
                          sizeof(LightmapSettings), ProduceObject<LightmapSettings>, false);
}
}  // namespace lightmapsettings_detail

using namespace lightmapsettings_detail;

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    transfer.TransferPPtr(m_LightProbes, "m_LightProbes", "PPtr<LightProbes>");
    // The lambda is run with the same transfer kind as the outer function, so one element
    // description serves reading, writing, remapping and the type tree.
    TransferRecordVector(transfer, m_Lightmaps, "m_Lightmaps", "LightmapData", kStoredLightmapDataSize,
                         [](TransferFunction& t, LightmapData& data) { TransferLightmapData(t, data); });
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

template void LightmapSettings::Transfer(BinaryReadTransfer&);
template void LightmapSettings::Transfer(BinaryWriteTransfer&);
template void LightmapSettings::Transfer(RemapPPtrTransfer&);
template void LightmapSettings::Transfer(TypeTreeTransfer&);

void LightmapSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void LightmapSettings::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // The render loop picks its shader variants by mode.
    if (m_LightmapsMode < kSingleLightmapsMode || m_LightmapsMode > kRNMLightmapsMode)
    {
        WarningString(FormatString("LightmapSettings: stored m_LightmapsMode %d is out of range [0, 3]; using %d.",
                                   m_LightmapsMode, static_cast<int>(kDualLightmapsMode)));
        // An unknown mode falls back to the default and is not clamped to the nearest one: a
        // stored 7 becomes 1, not 3.
        m_LightmapsMode = kDualLightmapsMode;
    }
}

void LightmapSettings::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Runs the full Transfer so that the references inside each lightmap are reached as well as
    // the light-probe one.
    Transfer(transfer);
}

void LightmapSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "LightmapSettings", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

void LightmapSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    RebuildLightmapTextures();
}

Object* LightmapSettings::GetLightProbes() const { return ResolveInstanceID(m_LightProbes); }

void LightmapSettings::RebuildLightmapTextures()
{
    // Clears old handles and resizes in one step. Lightmap 2 owns entries 6, 7 and 8. The
    // assignment may move the storage, so a pointer from GetLightmapTextures has to be fetched
    // again after a rebuild.
    m_LightmapTextures.assign(m_Lightmaps.size() * 3, 0);
    // Counts lightmaps, not handles: two lightmaps give 2 here and six entries in the table.
    m_LightmapTextureCount = static_cast<int>(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_LightmapTextures[3 * i] = DeviceHandleOf(m_Lightmaps[i].m_Lightmap);
        m_LightmapTextures[3 * i + 1] = DeviceHandleOf(m_Lightmaps[i].m_IndirectLightmap);
        m_LightmapTextures[3 * i + 2] = DeviceHandleOf(m_Lightmaps[i].m_ThirdLightmap);
    }
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& other)
{
    const int appending = static_cast<int>(other.size());
    const int current = static_cast<int>(m_Lightmaps.size());
    int fitting = appending;
    if (appending + current > kMaxLightmaps)
    {
        // With 250 lightmaps present and 10 to add, 4 fit. The list can already be over the limit,
        // as neither loading nor SetLightmaps caps it here, so a negative rest becomes 0; the
        // range end below would otherwise lie before its begin.
        fitting = kMaxLightmaps - current < 0 ? 0 : kMaxLightmaps - current;
        ErrorString(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                 "Appending only %i lightmaps. Objects that use lightmaps past that limit won't get "
                                 "proper lightmaps.",
                                 appending, kMaxLightmaps, fitting));
    }
    if (fitting == 0)
        return;
    // Adding at the end keeps the index of each lightmap already present; entry j of the new ones
    // gets index current + j. The source must be a different vector, since insert cannot take a
    // range of its own elements.
    m_Lightmaps.insert(m_Lightmaps.end(), other.begin(), other.begin() + fitting);
    RebuildLightmapTextures();
}

LightmapSettings* GetLightmapSettings()
{
    // The cast is unchecked and relies on this context slot holding a LightmapSettings; a null
    // slot stays null.
    return static_cast<LightmapSettings*>(GetManagerFromContext(ManagerContext::kLightmapSettings));
}

void RegisterLightmapSettingsClass()
{
    RegisterClassCallbacks(kLightmapSettingsClassID, RegisterLightmapSettingsClassRecord, nullptr, nullptr, nullptr);
}
