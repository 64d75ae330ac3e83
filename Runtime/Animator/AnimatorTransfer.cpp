// The stored form of Animator in the four transfer kinds, its class registration and the
// start-up of the animator module that its class initialisation runs.
#include <type_traits>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/StridonAnimation.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Stridon/HumanNames.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
constexpr int32_t kHideInInspector = 0x800000;
}

// One body serves all four transfer kinds, so the order of the calls is the stored layout: a field
// moved here moves for reader, writer and type tree alike. The base class's fields come first.
template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.TransferPPtr(m_Avatar, "m_Avatar", "PPtr<Avatar>");
    transfer.TransferPPtr(m_Controller, "m_Controller", "PPtr<RuntimeAnimatorController>");
    // Remapping needs only the two object references above. The rest sits in an else because the
    // return alone would not keep the later statements from being instantiated for
    // RemapPPtrTransfer.
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
        return;
    else
    {
        transfer.Transfer(m_CullingMode, "m_CullingMode");
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
        transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kHideInInspector);
        // The alignment is part of the layout: reader and writer must both make it here, or they
        // disagree on where the two fields after it start.
        transfer.Align();
        transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kHideInInspector);
        transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
    }
}

// The template body lives in this source file, so code elsewhere can link only against the kinds
// instantiated here; a new transfer kind needs its own line.
template void Animator::Transfer(BinaryReadTransfer&);
template void Animator::Transfer(BinaryWriteTransfer&);
template void Animator::Transfer(RemapPPtrTransfer&);
template void Animator::Transfer(TypeTreeTransfer&);

void Animator::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Animator::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Animator::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Animator::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Animator", this, kNoFieldFlags);
    transfer.SetVersion(3);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
// The cast is unchecked: it holds because InitializeAnimatorClass registers these handlers under
// the Animator class ID only.
void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->TransformChanged(data.GetInt());
}

// Serves three messages, for a modified controller, motion or avatar; the reaction is the same, so
// the message number is ignored.
void HandleAssetChanged(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

void HandleComponentAdded(Object* receiver, int, MessageData& data)
{
    Object* added = data.GetObject();
    if (added != nullptr && added->IsDerivedFrom(kRendererClassID))
        static_cast<Animator*>(receiver)->SetupCulling();
}

void RegisterAnimatorClassNow()
{
    // The base class goes first because the registration below names it as the parent.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kAnimatorClassID, kBehaviourClassID, "Animator", sizeof(Animator), ProduceObject<Animator>,
                          false);
}

void InitializeAnimatorClass()
{
    RegisterMessageHandler(kAnimatorClassID, kOnTransformChanged, HandleTransformChanged, kIntMessageParameter);
    RegisterMessageHandler(kAnimatorClassID, kOnDidModifyAnimatorController, HandleAssetChanged, kNoMessageParameter);
    RegisterMessageHandler(kAnimatorClassID, kOnDidModifyMotion, HandleAssetChanged, kNoMessageParameter);
    RegisterMessageHandler(kAnimatorClassID, kOnDidModifyAvatar, HandleAssetChanged, kNoMessageParameter);
    RegisterMessageHandler(kAnimatorClassID, kOnDidAddComponent, HandleComponentAdded, kNoMessageParameter);
    CreateAnimatorManager();
    RegisterRenamedField("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterRenamedField("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    // Renames are keyed by type name: Human also has a field called m_Skeleton, and this entry
    // pairs only the AvatarConstant one with m_AvatarSkeleton, the name the walk in
    // AvatarConstantTransfer.cpp uses.
    RegisterRenamedField("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterRenamedField("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
    RegisterRenamedField("StateConstant", "m_ID", "m_PathID");
    stridon::BuildHumanValueNames();
    RegisterStridonAnimation();
}

void CleanupAnimatorClass()
{
    // Runs the start-up backwards: the Stridon animation was registered after the manager was
    // created, so it goes first.
    UnregisterStridonAnimation();
    DestroyAnimatorManager();
}
}  // namespace

void RegisterAnimatorClass()
{
    RegisterClassCallbacks(kAnimatorClassID, RegisterAnimatorClassNow, InitializeAnimatorClass, nullptr,
                           CleanupAnimatorClass);
}
