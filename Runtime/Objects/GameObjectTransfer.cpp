// The serialized form of GameObject in the four transfer kinds.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace gameobjecttransfer_detail
{
// Shared by the remap pass and the type tree so that both describe the component list with the
// same flags.
constexpr int32_t kComponentListFieldFlags = 0x10041;
constexpr int32_t kGameObjectVersion = 4;
// Class ID, m_FileID and m_PathID of one stored entry.
constexpr size_t kStoredComponentPairSize = 12;
}

using namespace gameobjecttransfer_detail;

// The order of the calls is the stored layout: TransferRead must make the same calls in the same
// order, and TransferTypeTree must describe them. A clone leaves out the component list, so its
// data starts at m_Layer.
void GameObject::TransferWrite(BinaryWriteTransfer& transfer)
{
    if (!transfer.IsClone())
    {
        transfer.WriteArraySize(static_cast<int32_t>(m_Component.size()));
        for (const ComponentPair& pair : m_Component)
        {
            transfer.Transfer(static_cast<int32_t>(pair.classID), "first");
            transfer.TransferPPtr(pair.component.GetInstanceID(), "second", "PPtr<Component>");
        }
    }
    transfer.Transfer(m_Layer, "m_Layer");
    std::string name = m_Name.c_str();
    transfer.TransferString(name, "m_Name");
    // The name has a variable length, so the position is aligned again before the tag. The reader
    // aligns at the same point; dropping either call would shift every later field.
    transfer.Align();
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

void GameObject::TransferRead(BinaryReadTransfer& transfer)
{
    if (!transfer.IsClone())
    {
        // Stored data may come from downloaded bundles: the count is checked
        // against the bytes that remain before the list is sized.
        int32_t count = 0;
        transfer.ReadArraySize(count, kStoredComponentPairSize);
        m_Component.resize(static_cast<size_t>(count));
        // The entries are about to be replaced, so an earlier check of the list no longer counts,
        // and the version moves on to show that the list changed.
        m_ComponentCheck = kComponentsUnchecked;
        AdvanceComponentListVersion();
        for (ComponentPair& pair : m_Component)
        {
            int32_t classID = 0;
            int32_t instanceID = 0;
            transfer.Transfer(classID, "first");
            transfer.TransferPPtr(instanceID, "second", "PPtr<Component>");
            pair.classID = classID;
            // Only the instance ID is stored; the component itself is not looked up here.
            pair.component.SetInstanceID(instanceID);
        }
    }
    transfer.Transfer(m_Layer, "m_Layer");
    std::string name;
    transfer.TransferString(name, "m_Name");
    m_Name.Set(name.c_str(), GetMemoryLabel());
    transfer.Align();
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

// Passes the ID of each component reference through the remapper. The result is written back only
// while reading PPtrs; otherwise the remapper sees the IDs and the list stays as it was.
void GameObject::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    if (transfer.IsClone())
        return;
    transfer.PushFieldFlags(kComponentListFieldFlags);
    for (ComponentPair& pair : m_Component)
    {
        int32_t remapped = transfer.RemapInstanceID(pair.component.GetInstanceID());
        if (transfer.IsReadingPPtrs())
            pair.component.SetInstanceID(remapped);
    }
    // Advanced once after the loop, and only in the mode that may have changed the references.
    if (transfer.IsReadingPPtrs())
        AdvanceComponentListVersion();
    transfer.PopFieldFlags();
}

// Describes the layout instead of moving values. Begin and end calls must balance: "Base" encloses
// everything, and the list nests three levels, m_Component, Array and data, closed by the three
// end calls inside the branch.
void GameObject::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "GameObject", this, kNoFieldFlags);
    transfer.SetVersion(kGameObjectVersion);
    if (!transfer.IsClone())
    {
        transfer.BeginTransfer("m_Component", "vector", &m_Component, kComponentListFieldFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
        transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
        // Placeholders that describe one element, so the pair's layout is recorded even when the
        // list is empty.
        int32_t classID = 0;
        int32_t instanceID = 0;
        transfer.Transfer(classID, "first");
        transfer.TransferPPtr(instanceID, "second", "PPtr<Component>");
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.TransferString(m_Name, "m_Name");
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    transfer.EndTransfer();
}
