/*
 * Binds the settings' one list of shader references to serialisation and hooks the class into
 * engine start-up. Writing, reading and reference remapping all pass through the base manager
 * first and then the same array, so the three walk the data in one order. Registering the class
 * also passes the functions that start and stop the camera services, which ties their lifetime to
 * this class's callbacks.
 */
#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/StoredArrays.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"

namespace graphicssettings_detail
{
constexpr int32_t kGraphicsSettingsVersion = 2;
const char* const kShaderPPtrType = "PPtr<Shader>";

void RegisterGraphicsSettingsRecord()
{
    // The record below names this class as its parent, so the parent is registered first if
    // nothing has done so yet.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kGraphicsSettingsClassID, kGlobalGameManagerClassID, "GraphicsSettings",
                          sizeof(GraphicsSettings), ProduceObject<GraphicsSettings>, false);
}
}  // namespace graphicssettings_detail

using namespace graphicssettings_detail;

void GraphicsSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    GlobalGameManager::TransferWrite(transfer);
    TransferPPtrArray(transfer, m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders", kShaderPPtrType);
}

void GraphicsSettings::TransferRead(BinaryReadTransfer& transfer)
{
    GlobalGameManager::TransferRead(transfer);
    // The field name, type string and position after the base data have to stay equal to those in
    // TransferWrite, or stored data would no longer line up.
    TransferPPtrArray(transfer, m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders", kShaderPPtrType);
}

void GraphicsSettings::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    GlobalGameManager::TransferRemapPPtrs(transfer);
    TransferPPtrArray(transfer, m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders", kShaderPPtrType);
}

void GraphicsSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "GraphicsSettings", this, kNoFieldFlags);
    transfer.SetVersion(kGraphicsSettingsVersion);
    TransferPPtrArray(transfer, m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders", kShaderPPtrType);
    transfer.EndTransfer();
}

GraphicsSettings* GetGraphicsSettings()
{
    // The cast is unchecked: it relies on that context slot holding a GraphicsSettings, and an
    // empty slot comes back as null.
    return static_cast<GraphicsSettings*>(GetManagerFromContext(ManagerContext::kGraphicsSettings));
}

void RegisterGraphicsSettingsClass()
{
    RegisterClassCallbacks(kGraphicsSettingsClassID, RegisterGraphicsSettingsRecord, StartCameraServices, nullptr,
                           StopCameraServices);
}
