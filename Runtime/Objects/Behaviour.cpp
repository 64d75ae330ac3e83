/*
 * Keeps a behaviour's manager registration in step with its own enabled flag and its game object's
 * active state. SetEnabled and AwakeFromLoad work out the active state and pass it to
 * UpdateManagerState, which calls the subclass's AddToManager or RemoveFromManager only on a
 * change; Deactivate removes directly. The transfer overrides share one Transfer template, so
 * reading and writing keep the same field order.
 */
#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    GameObject* gameObject = GetGameObjectPtr();
    UpdateManagerState(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

void Behaviour::UpdateManagerState(bool active)
{
    bool shouldBeAdded = active && m_Enabled != 0;
    if (shouldBeAdded && m_IsAddedToManager == 0)
    {
        // The flag changes before the virtual call, so a nested call from AddToManager sees the
        // new state and does not register twice.
        m_IsAddedToManager = 1;
        AddToManager();
    }
    else if (!shouldBeAdded && m_IsAddedToManager != 0)
    {
        m_IsAddedToManager = 0;
        RemoveFromManager();
    }
}

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    UpdateManagerState(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    if (m_IsAddedToManager == 0)
        return;
    // m_Enabled is left as it was, so a later awake on an active game object registers the
    // behaviour again.
    m_IsAddedToManager = 0;
    RemoveFromManager();
}

namespace behaviour_detail
{
constexpr int32_t kEnabledFieldFlags = 0x101;
}

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", behaviour_detail::kEnabledFieldFlags);
    // The flag is a single byte; aligning here pads before whatever a subclass transfers next.
    transfer.Align();
}

template void Behaviour::Transfer(BinaryReadTransfer&);
template void Behaviour::Transfer(BinaryWriteTransfer&);
template void Behaviour::Transfer(RemapPPtrTransfer&);
template void Behaviour::Transfer(TypeTreeTransfer&);

void Behaviour::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Behaviour::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Behaviour::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Behaviour::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Behaviour", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace behaviour_detail
{
void RegisterBehaviourClassRecord()
{
    // RegisterClass looks the base up once and stores the pointer, so Component's record has to
    // exist before the next line.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kBehaviourClassID, kComponentClassID, "Behaviour", sizeof(Behaviour), nullptr, true);
}
}

void RegisterBehaviourClass()
{
    RegisterClassCallbacks(kBehaviourClassID, behaviour_detail::RegisterBehaviourClassRecord,
                           CreateBehaviourManagers, nullptr, DestroyBehaviourManagers);
}
