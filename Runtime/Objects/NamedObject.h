#pragma once
// NamedObject: the base of assets (textures, meshes, materials, clips, fonts,
// ...), which carry a name. Stored as "m_Name".

#include "Runtime/Core/SharedNameString.h"
#include "Runtime/Objects/EditorExtension.h"

class NamedObject : public EditorExtension
{
public:
    static constexpr int kClassID = kNamedObjectClassID;

    explicit NamedObject(MemoryLabel label) : EditorExtension(label) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // Only a different name is stored, shared through the name table or in the object's label.
    void SetName(const char* name) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

protected:
    // The "m_Name" field alone, for subclasses that add their own fields.
    void TransferName(BinaryWriteTransfer& transfer);
    void TransferName(BinaryReadTransfer& transfer);
    void TransferName(TypeTreeTransfer& transfer);

private:
    SharedNameString m_Name;
};

void RegisterNamedObjectClass();
