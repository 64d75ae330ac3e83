#include "Runtime/Objects/Component.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

GameObject* Component::GetGameObjectPtr() const
{
    return m_GameObject.Get();
}

int Component::GetGameObjectInstanceID() const
{
    return m_GameObject.GetInstanceID();
}

void Component::AwakeFromLoad(AwakeFromLoadMode mode)
{
    EditorExtension::AwakeFromLoad(mode);
    m_GameObject.Get();
}

void Component::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) >= 0)
        return;
    std::string message = std::string("CheckConsistency: GameObject does not reference component ") +
                          Object::ClassIDToString(GetClassIDVirtual()) + ". Fixing.";
    ErrorStringObject(message, gameObject->GetInstanceID());
    gameObject->AddComponentInternal(this);
}

const char* Component::GetName() const
{
    if (GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return Object::ClassIDToString(GetClassIDVirtual()).c_str();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
}

bool Component::IsActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Component::SendMessage(const ComponentMessage& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(message, data);
}

// ---- transfer ----

namespace component_detail
{
constexpr int32_t kGameObjectLinkFieldFlags = 0x10041;

void TransferGameObjectLink(BinaryReadTransfer& transfer, LazyPtr<GameObject>& link)
{
    int32_t instanceID = 0;
    transfer.TransferPPtr(instanceID, "m_GameObject", "PPtr<GameObject>", kGameObjectLinkFieldFlags);
    link.SetInstanceID(instanceID);
}

void TransferGameObjectLink(BinaryWriteTransfer& transfer, LazyPtr<GameObject>& link)
{
    transfer.TransferPPtr(link.GetInstanceID(), "m_GameObject", "PPtr<GameObject>", kGameObjectLinkFieldFlags);
}

void TransferGameObjectLink(RemapPPtrTransfer& transfer, LazyPtr<GameObject>& link)
{
    int32_t remapped = transfer.RemapInstanceID(link.GetInstanceID(), kGameObjectLinkFieldFlags);
    if (transfer.IsReadingPPtrs())
        link.SetInstanceID(remapped);
}

void TransferGameObjectLink(TypeTreeTransfer& transfer, LazyPtr<GameObject>& link)
{
    int32_t instanceID = 0;
    transfer.TransferPPtr(instanceID, "m_GameObject", "PPtr<GameObject>", kGameObjectLinkFieldFlags);
    (void)link;
}
}

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    if (!transfer.IsClone())
        component_detail::TransferGameObjectLink(transfer, m_GameObject);
}

template void Component::Transfer(BinaryReadTransfer&);
template void Component::Transfer(BinaryWriteTransfer&);
template void Component::Transfer(RemapPPtrTransfer&);
template void Component::Transfer(TypeTreeTransfer&);

void Component::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Component::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Component::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Component::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Component", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}
