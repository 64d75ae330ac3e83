// The stored form of Animation in the four transfer kinds, and its class registration.
#include <type_traits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Camera/StoredArrays.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Passed with the clip references and m_PlayAutomatically; the other fields here go without it.
constexpr int32_t kNotAnimatable = 0x800;
}

// One body serves the four transfer kinds, so the order of the calls is the stored order for
// reading and writing alike.
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.TransferPPtr(m_Animation, "m_Animation", "PPtr<AnimationClip>", kNotAnimatable);
    TransferPPtrArray(transfer, m_Animations, "m_Animations", "PPtr<AnimationClip>", kNotAnimatable);
    // Remapping is done once the references are visited. The else keeps the plain fields from
    // being instantiated for that kind.
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
        return;
    else
    {
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kNotAnimatable);
        transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        // Pads after the two flags, so that m_CullingType starts aligned.
        transfer.Align();
        transfer.Transfer(m_CullingType, "m_CullingType");
        // Stored values 2 and 3 become kCullBasedOnRenderers on reading; writing stores the member
        // as it is.
        if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
            if (m_CullingType == 2 || m_CullingType == 3)
                m_CullingType = kCullBasedOnRenderers;
    }
}

template void Animation::Transfer(BinaryReadTransfer&);
template void Animation::Transfer(BinaryWriteTransfer&);
template void Animation::Transfer(RemapPPtrTransfer&);
template void Animation::Transfer(TypeTreeTransfer&);

void Animation::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Animation::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Animation::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Animation::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Animation", this, kNoFieldFlags);
    // Set between BeginTransfer and the fields, while the root node is the open one.
    transfer.SetVersion(3);
    Transfer(transfer);
    transfer.EndTransfer();
}
