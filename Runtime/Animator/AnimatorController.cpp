/*
 * Holds a controller constant together with its clip list and name table, moves all three through
 * serialization, and derives a binding set from the constant and clips on demand. A read rebuilds
 * the constant in the controller's own allocator and keeps it only if it passes validation. The
 * binding set depends on the constant and the clips, so whatever replaces either frees the set
 * first, and the next request builds it anew. A change message from a clip arrives through the
 * handler registered at the bottom, drops the set and is passed on to the controller's users.
 */
#include "Runtime/Animator/AnimatorController.h"

#include <new>

#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/ControllerConstantTransfer.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/ConstantValidation.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Camera/StoredArrays.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// A stored size larger than this many bytes per remaining stored byte is damage: nothing is
// reserved for it (the constant still reads, block by block).
constexpr uint64_t kControllerSizeExpansion = 16;
}  // namespace

AnimatorController::AnimatorController(MemoryLabel label)
    : RuntimeAnimatorController(label), m_BindingAllocator(kMemAnimation)
{
}

AnimatorController::~AnimatorController()
{
    // Goes out first, while the constant, the set and the names still exist for whoever reacts to
    // it.
    SendControllerMessage(kOnDidModifyAnimatorController);
    m_TOS.clear();
    FreeBindings();
    ReleaseConstant();
    m_AnimationClips.clear();
}

void AnimatorController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    RuntimeAnimatorController::AwakeFromLoad(mode);
    // A constant dropped by a failed read ends here, so a damaged controller gets no binding set.
    if (m_Bindings != nullptr || m_Controller == nullptr)
        return;
    UpdateClipDependencies();
    m_Bindings = BuildControllerBindingSet(m_Controller, GetAnimationClips(), m_BindingAllocator);
}

const ControllerBindingSet* AnimatorController::GetAnimationSetBindings()
{
    if (m_Bindings == nullptr && m_Controller != nullptr)
    {
        UpdateClipDependencies();
        m_Bindings = BuildControllerBindingSet(m_Controller, GetAnimationClips(), m_BindingAllocator);
    }
    return m_Bindings;
}

std::string AnimatorController::StringFromID(uint32_t id) const
{
    auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : std::string();
}

void AnimatorController::OnClipChanged()
{
    // The set points into the clips' data: it must not outlive a change of them.
    FreeBindings();
    // Sent after the set is freed: a receiver that asks for bindings now gets a new set, not the
    // old one.
    SendControllerMessage(kOnDidModifyAnimatorController);
}

void AnimatorController::SetAsset(stridon::ControllerConstant* constant, uint32_t size)
{
    // Only the bindings go. ReleaseConstant would also reset the allocator, and with it the new
    // constant that was allocated there.
    FreeBindings();
    m_Controller = constant;
    m_ControllerSize = size;
}

void AnimatorController::FreeBindings()
{
    FreeControllerBindingSet(m_Bindings, m_BindingAllocator);
    // The null pointer is what makes GetAnimationSetBindings build again.
    m_Bindings = nullptr;
}

void AnimatorController::ReleaseConstant()
{
    FreeBindings();
    m_Controller = nullptr;
    m_Allocator.Reset();
}

// Gives TransferWrite something to write when no constant was set or read. The new constant stays
// in the controller, so GetAsset returns it from then on.
stridon::ControllerConstant& AnimatorController::EnsureConstant()
{
    if (m_Controller == nullptr)
    {
        m_Allocator.Reserve(m_ControllerSize);
        m_Controller = new (m_Allocator.Allocate(sizeof(stridon::ControllerConstant), alignof(stridon::ControllerConstant)))
            stridon::ControllerConstant();
        // Empty parameter blocks, as reading the written form gives: an animator may bind this one.
        m_Controller->m_Values.Set(stridon::NewBlock<stridon::ValueArrayConstant>(m_Allocator));
        m_Controller->m_DefaultValues.Set(stridon::NewBlock<stridon::ValueArray>(m_Allocator));
    }
    return *m_Controller;
}

// The order of name, size, constant, name table and clips must match TransferRead and
// TransferTypeTree.
void AnimatorController::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    WriteControllerConstant(EnsureConstant(), transfer);
    WriteNameTable(m_TOS, transfer);
    TransferPPtrArray(transfer, m_AnimationClips, "m_AnimationClips", "PPtr<AnimationClip>");
    transfer.Align();
}

void AnimatorController::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    // Resetting must come before the reservation below, which is made in the same allocator.
    ReleaseConstant();
    // A stored size of 64000, for example, is reserved only if 4000 more bytes can still be read.
    if (transfer.CheckElementCount(m_ControllerSize / kControllerSizeExpansion, 1))
        m_Allocator.Reserve(m_ControllerSize);
    m_Controller = new (m_Allocator.Allocate(sizeof(stridon::ControllerConstant), alignof(stridon::ControllerConstant)))
        stridon::ControllerConstant();
    bool ok = ReadControllerConstant(*m_Controller, transfer, m_Allocator);
    // The table is read even when the constant failed, because ReadNameTable stands left of the
    // &&.
    ok = ReadNameTable(m_TOS, transfer) && ok;
    TransferPPtrArray(transfer, m_AnimationClips, "m_AnimationClips", "PPtr<AnimationClip>");
    transfer.Align();
    // This general text is reported unless validation runs and puts a more exact reason in its
    // place.
    std::string fault = "its stored data is damaged";
    if (ok && !stridon::ValidateControllerConstant(*m_Controller, fault))
        ok = false;
    // Checked last, so that an overrun in the name table or clip array also counts as a failure.
    if (!ok || transfer.GetCachedReader().IsOutOfBounds())
    {
        ErrorStringObject(FormatString("The AnimatorController '%s' could not be read: %s.", GetName(), fault.c_str()),
                          GetInstanceID());
        ReleaseConstant();
    }
}

void AnimatorController::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    TransferPPtrArray(transfer, m_AnimationClips, "m_AnimationClips", "PPtr<AnimationClip>");
}

void AnimatorController::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AnimatorController", this, kNoFieldFlags);
    transfer.SetVersion(2);
    TransferName(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    // Describes the layout without a constant, and unlike EnsureConstant leaves the controller
    // unchanged.
    stridon::ControllerConstant standIn;
    DescribeControllerConstant(m_Controller != nullptr ? *m_Controller : standIn, transfer);
    DescribeNameTable(m_TOS, transfer);
    TransferPPtrArray(transfer, m_AnimationClips, "m_AnimationClips", "PPtr<AnimationClip>");
    transfer.Align();
    transfer.EndTransfer();
}

namespace
{
void ClipChanged(Object* receiver, int, MessageData&)
{
    // The cast relies on the handler being registered for the AnimatorController class ID.
    static_cast<AnimatorController*>(receiver)->OnClipChanged();
}

void RegisterAnimatorControllerClassNow()
{
    RegisterBaseClassIfMissing(kRuntimeAnimatorControllerClassID);
    Object::RegisterClass(kAnimatorControllerClassID, kRuntimeAnimatorControllerClassID, "AnimatorController",
                          sizeof(AnimatorController), ProduceObject<AnimatorController>, false);
}

void InitializeAnimatorControllerClass()
{
    RegisterMessageHandler(kAnimatorControllerClassID, kOnDidModifyMotion, ClipChanged, 0);
}
}  // namespace

void RegisterAnimatorControllerClass()
{
    RegisterClassCallbacks(kAnimatorControllerClassID, RegisterAnimatorControllerClassNow,
                           InitializeAnimatorControllerClass, nullptr, nullptr);
}
