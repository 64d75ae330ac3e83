/*
 * Stores the name of a named asset and moves it through the write, read and type tree transfers.
 * Both a rename and a read end in m_Name.Set with the object's own memory label.
 */
#include "Runtime/Objects/NamedObject.h"

#include <cstring>
#include <string>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    // Setting the current name again, even through the pointer GetName returned, leaves the stored
    // string untouched.
    if (std::strcmp(m_Name.c_str(), name) != 0)
        m_Name.Set(name, GetMemoryLabel());
}

void NamedObject::TransferName(BinaryWriteTransfer& transfer)
{
    std::string name = m_Name.c_str();
    transfer.TransferString(name, "m_Name", kInternalFieldFlag);
    // A string's length varies, so alignment is restored for the field that follows. The read must
    // align at the same point or later fields would shift.
    transfer.Align();
}

void NamedObject::TransferName(BinaryReadTransfer& transfer)
{
    std::string name;
    transfer.TransferString(name, "m_Name", kInternalFieldFlag);
    transfer.Align();
    m_Name.Set(name.c_str(), GetMemoryLabel());
}

void NamedObject::TransferName(TypeTreeTransfer& transfer)
{
    transfer.TransferString(m_Name, "m_Name", kInternalFieldFlag);
}

void NamedObject::TransferWrite(BinaryWriteTransfer& transfer) { TransferName(transfer); }
void NamedObject::TransferRead(BinaryReadTransfer& transfer) { TransferName(transfer); }

void NamedObject::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NamedObject", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.EndTransfer();
}

namespace namedobject_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kEditorExtensionClassID);
    // A null factory and the abstract flag go together: this class serves only as a base.
    Object::RegisterClass(kNamedObjectClassID, kEditorExtensionClassID, "NamedObject", sizeof(NamedObject), nullptr,
                          true);
}
}  // namespace namedobject_detail

void RegisterNamedObjectClass()
{
    RegisterClassCallbacks(kNamedObjectClassID, namedobject_detail::RegisterClass, nullptr, nullptr, nullptr);
}
