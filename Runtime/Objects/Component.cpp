/*
 * Keeps a component and its game object in agreement about belonging together. The component holds
 * a lazily resolved link, the game object holds a list, and RelinkToGameObject repairs the list,
 * or drops the link, after loading and in consistency checks. Name, active state and messages are
 * passed on to the game object. One Transfer template serves reading, writing, remapping and type
 * description, with an overload for each that handles the link in its own way.
 */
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
    // The result is dropped on purpose: the call resolves the link in every mode, so
    // PeekGameObjectPtr can find the game object afterwards.
    m_GameObject.Get();
    // A component its game object does not list would outlive it with a
    // dangling link: loaded components join the game object they name.
    if ((int(mode) & 1) == 0)
        return;
    // Reached only by modes with bit 0 set. Clones awake in mode 4, and 4 & 1 is 0, so they have
    // returned above and rely on the list built while cloning.
    RelinkToGameObject(false);
    // What the component does next may walk its transform's father chain.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->EnsureTransformLinksChecked();
}

void Component::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    // No load awake is running here, so a component that joins is added with an awake.
    RelinkToGameObject(true);
}

void Component::RelinkToGameObject(bool addWithAwake)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    gameObject->EnsureComponentsChecked();
    // Already listed is the normal case, and it makes repeated calls harmless.
    if (gameObject->GetComponentIndex(this) >= 0)
        return;
    const std::string& className = Object::ClassIDToString(GetClassIDVirtual());
    if (IsDerivedFrom(kTransformClassID) && gameObject->QueryTransform() != nullptr)
    {
        // A second transform would leave one of the two out of every hierarchy walk.
        ErrorStringObject("CheckConsistency: GameObject does not reference component " + className +
                              " and has a transform already. Detaching it.",
                          gameObject->GetInstanceID());
        // Clears only this component's link; the game object and its present transform stay as
        // they are.
        SetGameObjectInternal(nullptr);
        return;
    }
    ErrorStringObject("CheckConsistency: GameObject does not reference component " + className + ". Fixing.",
                      gameObject->GetInstanceID());
    if (addWithAwake)
    {
        gameObject->AddComponentInternal(this);
        return;
    }
    // Loading awakes the component already.
    gameObject->AppendComponentInternal(this);
    // Must follow the append, so that the mask takes in the messages of the new component.
    gameObject->UpdateMessageMask();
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

// A detached component counts as inactive.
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

// Stores the ID only and does not resolve it, so the game object need not be loaded at this point.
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

// The transfer is shown the ID in every case, but the answer is stored only when it is reading
// references; a pass that merely visits them leaves the link unchanged.
void TransferGameObjectLink(RemapPPtrTransfer& transfer, LazyPtr<GameObject>& link)
{
    int32_t remapped = transfer.RemapInstanceID(link.GetInstanceID(), kGameObjectLinkFieldFlags);
    if (transfer.IsReadingPPtrs())
        link.SetInstanceID(remapped);
}

// Describes the field with a placeholder ID of 0; the link's value plays no part in the type tree.
void TransferGameObjectLink(TypeTreeTransfer& transfer, LazyPtr<GameObject>& link)
{
    int32_t instanceID = 0;
    transfer.TransferPPtr(instanceID, "m_GameObject", "PPtr<GameObject>", kGameObjectLinkFieldFlags);
    (void)link;
}
}

// Skipping the link keeps a clone from reading the ID of the source's game object over the link it
// was given when created. Write, read and remap all test the same condition, so the data stays in
// step.
template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    if (!transfer.IsClone())
        component_detail::TransferGameObjectLink(transfer, m_GameObject);
}

// The template body is visible only here, so subclasses elsewhere link against these
// instantiations. A further transfer kind needs a line here and its own TransferGameObjectLink.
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
    // The enclosing node is opened here and not in Transfer, so subclasses can call Transfer
    // inside a node of their own.
    transfer.BeginTransfer("Base", "Component", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}
