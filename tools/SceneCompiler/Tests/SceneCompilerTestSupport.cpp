/*
 * Starts the engine classes once for a whole test program and defines how SceneTestAsset is
 * stored. One Transfer template serves reading, writing and the type tree, so a change to its
 * field order reaches all three together. The test class is added as a register callback beside
 * the engine's own classes and becomes available when the callbacks run. DeleteAllObjects empties
 * the object table that the tests share.
 */
#include "tools/SceneCompiler/Tests/SceneCompilerTestSupport.h"

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Navigation/NavigationEngineModule.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Settings/TransferRecord.h"

namespace scenecompilertestsupport_detail
{
// Stores one element of m_Points and is called by the lambda given to TransferRecordVector. The
// names passed here are the keys a description uses, such as "tag".
template <class TransferFunction>
void TransferPoint(TransferFunction& transfer, SceneTestPoint& point)
{
    transfer.Transfer(point.x, "x");
    transfer.Transfer(point.y, "y");
    transfer.TransferString(point.tag, "tag");
    // The reader and the writer align after the text, while the type tree transfer passes over
    // this step. The same holds for m_Label below; the other alignments run for all three
    // transfers.
    if constexpr (!std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.Align();
}

void RegisterSceneTestAsset()
{
    // Registered with a factory and as a class that can be created, so the tests that walk the
    // registry include it.
    Object::RegisterClass(kSceneTestAssetClassID, kObjectClassID, "SceneTestAsset", sizeof(SceneTestAsset),
                          ProduceObject<SceneTestAsset>, false);
}
}  // namespace scenecompilertestsupport_detail

using namespace scenecompilertestsupport_detail;

template <class TransferFunction>
void SceneTestAsset::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored bytes. A new field needs its call here,
    // and tests that compare default values have to follow.
    transfer.Transfer(m_Number, "m_Number");
    transfer.Transfer(m_Ratio, "m_Ratio");
    transfer.Transfer(m_Flag, "m_Flag");
    // The flag and the 16-bit number are shorter than the fields that follow them, so each is
    // followed by padding.
    transfer.Align();
    transfer.Transfer(m_Big, "m_Big");
    transfer.Transfer(m_Small, "m_Small");
    transfer.Align();
    transfer.TransferString(m_Label, "m_Label");
    if constexpr (!std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.Align();
    transfer.TransferVectorOfValues(m_Values, "m_Values");
    TransferRecordVector(transfer, m_Points, "m_Points", "SceneTestPoint", 12,
                         [](TransferFunction& inner, SceneTestPoint& point) { TransferPoint(inner, point); });
    transfer.TransferVectorOfValues(m_Bytes, "m_Bytes");
    transfer.Align();
    // In memory the target is a plain instance ID; in the stream it is an object reference.
    transfer.TransferPPtr(m_Target, "m_Target", "PPtr<Object>");
}

void SceneTestAsset::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void SceneTestAsset::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void SceneTestAsset::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The fields need a root node around them in the type tree, which the data streams do not
    // have.
    transfer.BeginTransfer("Base", "SceneTestAsset", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace scenecompilertest
{
void StartSceneClasses()
{
    // A static local is initialised once, even if several tests or threads arrive here, so each
    // fixture may call this freely. A second run would register the classes again.
    static bool s_Started = [] {
        SetMainThreadID();
        // The hook drops the text it is given.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        RegisterInputManagerClass();
        RegisterAssetBundleClass();
        RegisterShaderAndMaterialClasses();
        RegisterMeshClasses();
        RegisterTextureClasses();
        RegisterNavigationClasses();
        // The animator's assets and the clips they play.
        GetAnimationEngineModule().registerClasses();
        GetAnimatorEngineModule().registerClasses();
        // Has to come before the register callbacks are called, or the test class would have no
        // type record.
        RegisterClassCallbacks(kSceneTestAssetClassID, RegisterSceneTestAsset, nullptr, nullptr, nullptr);
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        GetManagerContext().InitializeClassIDs();
        // The built-in tag and layer names a running engine has; reading a tag manager registers them too.
        RegisterDefaultTagsAndLayers();
        return true;
    }();
    (void)s_Started;
}

void DeleteAllObjects()
{
    // By ID: deleting one object may delete others with it.
    std::vector<int> live;
    // The IDs are collected first because deleting inside ForEach would change the table while it
    // is walked. Each pointer is looked up again just before its deletion, since an earlier one
    // may have left it dangling.
    GetObjectTable().ForEach([&](int instanceID, Object*) { live.push_back(instanceID); });
    for (int instanceID : live)
        DeleteObject(Object::IDToPointer(instanceID));
}
}  // namespace scenecompilertest
