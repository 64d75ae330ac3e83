#pragma once
// Reading and writing script fields while the script-field transfer walks them: the holder of a
// field, class-typed fields made on demand, and array and List<T> fields seen as (array, count).
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptingTypes.h"

// What holds a field during the walk. With isObject the address is a managed object and field
// offsets apply as the runtime reports them (16-byte header counted); without it the address is
// the bare data of a value-type instance embedded elsewhere, so the header is taken off.
// A null address means no instance is being transferred (type trees).
struct ScriptingFieldHolder
{
    bool isObject = true;
    void* data = nullptr;
    managed::Class* klass = nullptr;
    // Keeps a new object alive while it is not yet stored anywhere.
    managed::Ref<managed::Object> keepAlive;
};

// The address of the field in the holder's data; null when the holder has no data.
void* ScriptingFieldAddress(const ScriptingFieldHolder& holder, const managed::Field* field);

// The holder of the object a class-typed field refers to (isObject set). Without data in `holder`
// the result has neither address nor class. A null field gets a new object of the field's class
// with its parameterless constructor run, stored into the field only with `store` (otherwise the
// result's keepAlive owns it). The result's class is the field type's class.
ScriptingFieldHolder GetOrCreateFieldObject(const managed::Field* field, const ScriptingFieldHolder& holder, bool store);

// An array or list as the transfer sees it: -1 as count when the field holds no array.
struct ScriptArrayHolder
{
    managed::Ref<managed::ArrayBase> array;
    int32_t count = -1;
};

// Access to a field of one-dimensional array type or of a generic list class. A list field that
// is null gets a new list (constructed, not stored until SetArray), whose items array and count stand
// in for the field.
class ScriptingArrayFieldAccess
{
public:
    // False when the field is neither an array nor a generic list.
    bool Init(const ScriptingFieldHolder& holder, const managed::Field* field);
    // Array: (array, length), or (null, -1) for a null field. List: (items array, the list's count).
    ScriptArrayHolder GetArray() const;
    // Array: stores the array into the field. List: stores it as the list's items and the count as
    // its size, then the list object into the list field.
    void SetArray(const ScriptArrayHolder& holder);
    // The class of the elements.
    managed::Class* GetElementClass() const { return m_ElementClass; }
    bool IsList() const { return m_ItemsField != nullptr; }

private:
    void* ArraySlot() const;

    ScriptingFieldHolder m_Holder;         // holds the field
    const managed::Field* m_Field = nullptr;
    ScriptingFieldHolder m_List;           // lists: the list object
    const managed::Field* m_ItemsField = nullptr;
    managed::Class* m_ElementClass = nullptr;
};
