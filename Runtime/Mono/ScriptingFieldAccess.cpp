/*
 * Computes where a script field lives and reads or writes it there, for class-typed fields and for
 * fields that hold an array or a generic list. ScriptingArrayFieldAccess needs Init first, which
 * picks the array or list form; ArraySlot then gives the address of the array reference in either
 * form, and GetArray and SetArray work on that. A null list field gets a new list that m_List
 * keeps alive until SetArray stores it. A holder without data gives null addresses, with which
 * nothing is read or written.
 */
#include "Runtime/Mono/ScriptingFieldAccess.h"

#include <algorithm>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace scriptingfieldaccess_detail
{
constexpr uint32_t kObjectHeaderSize = sizeof(managed::Object);

managed::ArrayBase* ReadArraySlot(const void* slot)
{
    return slot != nullptr ? *static_cast<managed::ArrayBase* const*>(slot) : nullptr;
}
}  // namespace scriptingfieldaccess_detail

using namespace scriptingfieldaccess_detail;

void* ScriptingFieldAddress(const ScriptingFieldHolder& holder, const managed::Field* field)
{
    if (holder.data == nullptr)
        return nullptr;
    // Field offsets count the object header. In bare value-type data a field reported at offset 24
    // lies at 24 - 16 = 8.
    uint32_t offset = field->offset - (holder.isObject ? 0 : kObjectHeaderSize);
    return static_cast<char*>(holder.data) + offset;
}

ScriptingFieldHolder GetOrCreateFieldObject(const managed::Field* field, const ScriptingFieldHolder& holder, bool store)
{
    ScriptingFieldHolder result;
    void* slot = ScriptingFieldAddress(holder, field);
    if (slot == nullptr)
        return result;
    result.klass = field->type->klass;
    if (managed::Object* current = *static_cast<managed::Object**>(slot))
    {
        // No keepAlive here: the field itself refers to the object, so the address is good only
        // while something still holds that object.
        result.data = current;
        return result;
    }
    managed::Ref<managed::Object> created = ScriptingObjectNew(result.klass);
    ScriptingRunDefaultConstructor(created.Get());
    if (store)
        ScriptingSetReferenceField(slot, created.Get());
    // The address is taken before the reference is moved into keepAlive, which leaves `created`
    // empty.
    result.data = created.Get();
    result.keepAlive = std::move(created);
    return result;
}

bool ScriptingArrayFieldAccess::Init(const ScriptingFieldHolder& holder, const managed::Field* field)
{
    *this = ScriptingArrayFieldAccess();
    managed::Class* fieldClass = field->type->klass;
    if (field->type->code == managed::TypeCode::SzArray)
    {
        m_ElementClass = fieldClass->GetElementClass();
    }
    else if (ScriptingClassIsGenericList(fieldClass))
    {
        m_ItemsField = GetGenericListItemsField(fieldClass);
        if (m_ItemsField == nullptr)
            return false;
        m_ElementClass = m_ItemsField->type->klass->GetElementClass();
        // Not stored, so that merely reading a null list field leaves it null.
        m_List = GetOrCreateFieldObject(field, holder, false);
    }
    else
    {
        return false;
    }
    m_Holder = holder;
    m_Field = field;
    return true;
}

void* ScriptingArrayFieldAccess::ArraySlot() const
{
    return IsList() ? ScriptingFieldAddress(m_List, m_ItemsField) : ScriptingFieldAddress(m_Holder, m_Field);
}

ScriptArrayHolder ScriptingArrayFieldAccess::GetArray() const
{
    void* slot = ArraySlot();
    managed::ArrayBase* array = ReadArraySlot(slot);
    if (array == nullptr)
        return {};
    ScriptArrayHolder result;
    // The count of a list can be below the length of its items array: room for 8 with 3 elements
    // in use gives 3.
    result.array = array;
    // A list's count is the 32-bit integer right after its items reference.
    result.count = IsList() ? *reinterpret_cast<const int32_t*>(static_cast<const char*>(slot) + sizeof(void*))
                            : array->GetLength();
    return result;
}

void ScriptingArrayFieldAccess::SetArray(const ScriptArrayHolder& holder)
{
    void* slot = ArraySlot();
    if (slot == nullptr)
        return;
    if (!IsList())
    {
        ScriptingSetReferenceField(slot, holder.array.Get());
        return;
    }
    // A list must keep an items array, and its count may not pass the array's end.
    managed::Ref<managed::ArrayBase> items = holder.array;
    if (items.IsNull())
        items = CreateScriptingArray(m_ElementClass, 0, 0);
    // The -1 of a null array becomes 0, and a count of 12 with an items array of 8 becomes 8.
    int32_t count = std::clamp(holder.count, 0, items.IsNull() ? 0 : items->GetLength());
    ScriptingSetReferenceField(slot, items.Get());
    *reinterpret_cast<int32_t*>(static_cast<char*>(slot) + sizeof(void*)) = count;
    // Done last, so the field receives a list whose items and count already agree. For a list that
    // was there before, this stores the same reference again.
    ScriptingSetReferenceField(ScriptingFieldAddress(m_Holder, m_Field), static_cast<managed::Object*>(m_List.data));
}
