/*
 * Moves a level's baked occlusion bytes and its two reference tables between stored form and
 * memory, and keeps the renderer scene in step with them. The stored order is bytes, alignment,
 * renderer table, portal table; reading, writing and the type tree all follow it, so a change to
 * one needs the same change in the others. The manager owns its tome and hands it back to the
 * occlusion runtime before replacing it or dying. The scene can hold the same pointer, so it is
 * cleaned up before that tome goes.
 */
#include "Runtime/Camera/SceneSettings.h"

#include <cstring>

#include "Runtime/Camera/OcclusionRuntime.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/StoredArrays.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"

namespace scenesettings_detail
{
const char* const kRendererPPtrType = "PPtr<Renderer>";
const char* const kPortalPPtrType = "PPtr<OcclusionPortal>";

// The stored bytes, from the stream or from the level's resource image, in a
// temporary array of label 58.
struct StoredBytes
{
    uint8_t* data = nullptr;
    size_t size = 0;
    ~StoredBytes()
    {
        if (data != nullptr)
            FreeWithLabel(data, kMemDynamicArray);
    }
};

// With a resource image the reader returns a pointer to the bytes; otherwise only the count is
// read here and the bytes follow in the stream. A count of zero leaves the struct at null and 0,
// which LoadOcclusionData takes as no data.
void ReadStoredBytes(BinaryReadTransfer& transfer, StoredBytes& bytes)
{
    int32_t count = 0;
    const uint8_t* image = nullptr;
    if (transfer.GetCachedReader().HasActiveResourceImage())
        image = transfer.ReadResourceImageArray(1, count);
    else
        transfer.ReadArraySize(count, 1);
    if (count <= 0)
        return;
    bytes.size = static_cast<size_t>(count);
    // This buffer lives until the StoredBytes in TransferRead goes out of scope, after both tables
    // are read.
    bytes.data = static_cast<uint8_t*>(AllocateWithLabel(bytes.size, 16, kMemDynamicArray));
    if (image != nullptr)
        std::memcpy(bytes.data, image, bytes.size);
    else
        transfer.ReadDirect(bytes.data, bytes.size);
}

void RegisterSceneSettingsRecord()
{
    // The parent has to be registered first, because the next call names it as the base class.
    RegisterBaseClassIfMissing(kLevelGameManagerClassID);
    Object::RegisterClass(kSceneSettingsClassID, kLevelGameManagerClassID, "SceneSettings", sizeof(SceneSettings),
                          ProduceObject<SceneSettings>, false);
}
}  // namespace scenesettings_detail

using namespace scenesettings_detail;

SceneSettings::~SceneSettings()
{
    RendererScene* scene = GetRendererScene();
    // The scene is cleaned only if it uses this manager's pair; it may already hold another
    // level's data. The test has to come before ReleaseOcclusionData, which clears both pointers.
    if (scene != nullptr && scene->GetOcclusionData() == m_OcclusionData &&
        scene->GetOcclusionDataSecond() == m_OcclusionDataSecond)
        scene->CleanupOcclusionData();
    ReleaseOcclusionData();
}

void SceneSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    if (RendererScene* scene = GetRendererScene())
        scene->InvalidateOcclusionData();
}

void SceneSettings::ReleaseOcclusionData()
{
    // Both pointers end up null even when the runtime is gone, so a second call does nothing.
    if (m_OcclusionData != nullptr)
        if (OcclusionRuntime* runtime = GetOcclusionRuntime())
            runtime->ReleaseTome(m_OcclusionData);
    m_OcclusionData = nullptr;
    m_OcclusionDataSecond = nullptr;
}

void SceneSettings::LoadOcclusionData(const uint8_t* data, size_t size)
{
    // Releasing comes before the checks, so loading empty input also clears the old tome.
    ReleaseOcclusionData();
    OcclusionRuntime* runtime = GetOcclusionRuntime();
    if (data == nullptr || size == 0 || runtime == nullptr)
        return;
    OcclusionTome* tome = runtime->LoadTome(data, size);
    // A nonzero status means the tome cannot be used. It is released at once and null is stored,
    // so the getter does not hand it out.
    if (tome != nullptr && runtime->GetTomeStatus(tome) != 0)
    {
        ErrorStringObject("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.",
                          GetInstanceID());
        runtime->ReleaseTome(tome);
        tome = nullptr;
    }
    m_OcclusionData = tome;
    m_OcclusionDataSecond = nullptr;
}

void SceneSettings::ReadTable(BinaryReadTransfer& transfer, std::vector<int32_t>& table, const char* typeName)
{
    if (!transfer.GetCachedReader().HasActiveResourceImage())
    {
        TransferPPtrArray(transfer, table, "", typeName);
        return;
    }
    // Count and offset come from the stream; a table that does not fit the image is
    // reported by the reader and read as empty.
    int32_t count = 0;
    const uint8_t* pairs = transfer.ReadResourceImageArray(kStoredPPtrSize, count);
    // A null pointer gives an empty table whatever the count says, so the loop below never reads
    // through it.
    table.assign(pairs != nullptr ? static_cast<size_t>(count) : 0, 0);
    for (size_t i = 0; i < table.size(); ++i)
    {
        int32_t fileID = 0;
        int32_t pathID = 0;
        // Copied bytewise because the image need not be aligned for 32-bit reads. Entry 2 starts
        // at byte 16: its file ID is bytes 16 to 19, its path ID bytes 20 to 23.
        std::memcpy(&fileID, pairs + i * kStoredPPtrSize, sizeof fileID);
        std::memcpy(&pathID, pairs + i * kStoredPPtrSize + 4, sizeof pathID);
        // Without file-relative references the first field already holds the instance ID and the
        // path ID is ignored.
        table[i] = transfer.IsFileRelative() ? LocalFileReferenceToInstanceID(fileID, pathID) : fileID;
    }
}

void SceneSettings::TransferRead(BinaryReadTransfer& transfer)
{
    LevelGameManager::TransferRead(transfer);
    StoredBytes bytes;
    ReadStoredBytes(transfer, bytes);
    // The byte array can end at any offset; without this step the renderer table's count would be
    // read from the padding.
    transfer.Align();
    LoadOcclusionData(bytes.data, bytes.size);
    ReadTable(transfer, m_Renderers, kRendererPPtrType);
    ReadTable(transfer, m_Portals, kPortalPPtrType);
}

void SceneSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    LevelGameManager::TransferWrite(transfer);
    OcclusionRuntime* runtime = GetOcclusionRuntime();
    // Without a tome or a runtime the array is written with size 0, and the tables still follow.
    const bool hasTome = m_OcclusionData != nullptr && runtime != nullptr;
    const size_t size = hasTome ? runtime->GetTomeSize(m_OcclusionData) : 0;
    transfer.WriteArraySize(static_cast<int32_t>(size));
    // The bytes, then alignment.
    transfer.TransferTypelessData(static_cast<int32_t>(size), hasTome ? runtime->GetTomeData(m_OcclusionData) : nullptr);
    TransferPPtrArray(transfer, m_Renderers, "m_PVSObjectsArray", kRendererPPtrType);
    TransferPPtrArray(transfer, m_Portals, "m_PVSPortalsArray", kPortalPPtrType);
}

void SceneSettings::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Only the two tables hold references, so the tome's bytes take no part in remapping.
    LevelGameManager::TransferRemapPPtrs(transfer);
    TransferPPtrArray(transfer, m_Renderers, "m_PVSObjectsArray", kRendererPPtrType);
    TransferPPtrArray(transfer, m_Portals, "m_PVSPortalsArray", kPortalPPtrType);
}

void SceneSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SceneSettings", this, kNoFieldFlags);
    std::vector<uint8_t> bytes;
    transfer.TransferVectorOfValues(bytes, "m_PVSData");
    transfer.Align();
    TransferPPtrArray(transfer, m_Renderers, "m_PVSObjectsArray", kRendererPPtrType);
    TransferPPtrArray(transfer, m_Portals, "m_PVSPortalsArray", kPortalPPtrType);
    transfer.EndTransfer();
}

SceneSettings* GetSceneSettings()
{
    return static_cast<SceneSettings*>(GetManagerFromContext(ManagerContext::kSceneSettings));
}

void RegisterSceneSettingsClass()
{
    RegisterClassCallbacks(kSceneSettingsClassID, RegisterSceneSettingsRecord, CreateRendererScene, nullptr,
                           DestroyRendererScene);
}
