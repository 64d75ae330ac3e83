/*
 * Prepares a process for the animator's tests and provides the probe components they observe with.
 * One start-up function registers the probes, the engine classes and the scripting side in a fixed
 * order, and later calls do nothing. The probes' message handlers count what reaches them and keep
 * a value or two for a test to compare. Two helpers write an object to bytes and read it back with
 * the same flags.
 */
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"

#include <cstdarg>

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "ScriptApi/Animation/ScriptApiAnimation.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace animatortests
{
namespace
{
// The cast is unchecked and holds because InitializeProbeClass registers this handler for
// MessageProbe's class ID.
void ReceiveControllerChange(Object* receiver, int, MessageData&)
{
    ++static_cast<MessageProbe*>(receiver)->modifiedController;
}

void ReceiveAvatarChange(Object* receiver, int, MessageData&)
{
    ++static_cast<MessageProbe*>(receiver)->modifiedAvatar;
}

void ReceiveMove(Object* receiver, int, MessageData& data)
{
    auto& body = *static_cast<BodyProbe*>(receiver);
    auto& move = *static_cast<AnimatorMoveData*>(const_cast<void*>(data.GetPointer()));
    // A move that another receiver has already handled is not counted. If two bodies get the same
    // data in turn, the first ends with one move and the second with none.
    if (move.handled)
        return;
    ++body.moves;
    body.lastDeltaY = move.deltaPosition.y;
    // Written into the sender's own record, which is why the const is cast away above; the sender
    // and later receivers can see it.
    move.handled = true;
}

void RegisterBodyClass()
{
    // The base class has to be known before a class derived from it. The probes share bases with
    // each other, so it is registered only if it is missing.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(BodyProbe::kClassID, kComponentClassID, "BodyProbe", sizeof(BodyProbe),
                          ProduceObject<BodyProbe>, false);
}

void InitializeBodyClass()
{
    // The last argument states the kind of data the message carries and must fit the
    // AnimatorMoveData that ReceiveMove unpacks.
    RegisterMessageHandler(BodyProbe::kClassID, kOnAnimatorMoveBuiltin, ReceiveMove, kAnimatorMoveMessageParameter);
}

void RegisterFieldProbeClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(FieldProbe::kClassID, kComponentClassID, "FieldProbe", sizeof(FieldProbe),
                          ProduceObject<FieldProbe>, false);
}

void RegisterProbeClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(MessageProbe::kClassID, kNamedObjectClassID, "MessageProbe", sizeof(MessageProbe),
                          ProduceObject<MessageProbe>, false);
}

void InitializeProbeClass()
{
    RegisterMessageHandler(MessageProbe::kClassID, kOnDidModifyAnimatorController, ReceiveControllerChange, 0);
    RegisterMessageHandler(MessageProbe::kClassID, kOnDidModifyAvatar, ReceiveAvatarChange, 0);
}
}  // namespace

void FieldProbe::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    // Only an awakening with exactly this mode is counted, so the ordinary awakening after a load
    // leaves the counter as it was.
    if (mode == 16)
        ++changedAwakenings;
}

// Describes the three fields under their member names between Begin and End; a field left out here
// would be missing from the type tree.
void FieldProbe::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "FieldProbe", this, kNoFieldFlags);
    transfer.Transfer(m_Glow, "m_Glow");
    transfer.Transfer(m_Fade, "m_Fade");
    transfer.Transfer(m_Lit, "m_Lit");
    transfer.EndTransfer();
}

void StartAnimatorTestsOnce()
{
    // A static local is initialised once per process, so the registrations run on the first call
    // only, however many tests ask for them.
    static const bool s_Started = [] {
        // Swallows the console output, so messages that tests on damaged data may cause do not
        // clutter the results.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterClassCallbacks(MessageProbe::kClassID, RegisterProbeClass, InitializeProbeClass, nullptr, nullptr);
        RegisterClassCallbacks(BodyProbe::kClassID, RegisterBodyClass, InitializeBodyClass, nullptr, nullptr);
        RegisterClassCallbacks(FieldProbe::kClassID, RegisterFieldProbeClass, nullptr, nullptr, nullptr);
        GetAnimationEngineModule().registerClasses();
        GetAnimatorEngineModule().registerClasses();
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterMeshRendererClass();
        RegisterSkinnedMeshRendererClass();
        RegisterShaderAndMaterialClasses();
        RegisterTimeManagerClass();
        // The scripting engine starts after the native classes are registered and before the
        // internal calls and script classes. The script manager is created last, when both sides
        // are in place, so new registrations belong in the matching group.
        StartScriptingEngineOnce();
        GetAnimationEngineModule().registerInternalCalls();
        GetAnimatorEngineModule().registerInternalCalls();
        RegisterScriptingCalls();
        RegisterScriptApiAnimationClasses();
        CreateScriptManager({"ZelvoEngine.dll"});
        return true;
    }();
    (void)s_Started;
}

std::vector<uint8_t> WriteToBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    WriteObjectToVector(object, bytes, 0);
    return bytes;
}

// Hands on whether the read succeeded. Tests with damaged bytes may ignore that and look at the
// object instead.
bool ReadFromBytes(Object& object, const std::vector<uint8_t>& bytes)
{
    return ReadObjectFromVector(object, bytes, 0);
}
}  // namespace animatortests
