/*
 * Resolves where a command's data lives and runs nested commands there. A holder pairs a data
 * pointer with its class and a flag telling a managed object from raw struct storage; that flag
 * must travel with the pointer, since field offsets are computed differently for each.
 * RunNestedClassField and RunNestedArrayElements resolve a holder and then run a command range
 * against it, filling null class references on the way. The array helpers and callbacks rely on
 * the same context and holder state.
 */
#include "Runtime/Mono/ScriptFieldInstances.h"

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Class.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

ScriptingFieldHolder ContextFieldHolder(const CommandRunContext& context)
{
    ScriptingFieldHolder holder;
    holder.isObject = context.instanceIsObject;
    holder.data = context.instance;
    holder.klass = context.klass;
    return holder;
}

managed::Ref<managed::Object> CreateDefaultInstance(managed::Class* klass)
{
    if (klass == nullptr)
        return {};
    managed::Ref<managed::Object> instance = ScriptingObjectNew(klass);
    ScriptingRunDefaultConstructor(instance.Get());
    return instance;
}

ScriptingFieldHolder GetNestedFieldInstance(const ScriptFieldCommand& command, const CommandRunContext& context)
{
    const ScriptFieldRecord& record = command.record;
    ScriptingFieldHolder nested;
    nested.klass = record.valueClass;
    if (context.instance == nullptr)
    {
        nested.data = nullptr;
        return nested;
    }
    if (ScriptingClassIsValueType(record.valueClass))
    {
        nested.isObject = false;
        // For a struct at offset 24 of an object at p, data is p + 24. A member recorded at offset
        // 20 is then found at p + 24 + 20 - 16 = p + 28.
        nested.data = context.FieldAddress(record.offset);
        return nested;
    }
    return GetOrCreateFieldObject(record.field, ContextFieldHolder(context), true);
}

void RunNestedClassField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* last = nullptr;
    // Claiming comes before the null check: otherwise the outer loop would run the skipped nested
    // commands against the outer instance, with offsets of another class.
    context.ClaimCommands(command.nestedCount, first, last);
    ScriptingFieldHolder nested = GetNestedFieldInstance(command, context);
    if (nested.data == nullptr)
        return;
    RunNestedScriptFieldCommands(first, last, context, static_cast<char*>(nested.data), nested.isObject, nested.klass);
}

void RunArrayElementRoutine(const ScriptFieldCommand& command, CommandRunContext& context, ScriptArrayHolder& holder)
{
    // The holder is usually a local of the caller, so the old pointer is put back before that
    // local goes away.
    ScriptArrayHolder* previous = context.holder;
    context.holder = &holder;
    command.elementRoutine(command, context);
    context.holder = previous;
}

void RunNestedArrayElements(const ScriptFieldCommand* first, const ScriptFieldCommand* last,
                            CommandRunContext& context, const ScriptArrayHolder& holder, managed::Class* elementClass)
{
    // A holder count of -1 or 0 runs nothing.
    for (int32_t i = 0; i < holder.count; ++i)
    {
        ScriptingFieldHolder element = GetNestedArrayElement(holder.array.Get(), i, elementClass);
        if (element.data != nullptr)
            RunNestedScriptFieldCommands(first, last, context, static_cast<char*>(element.data), element.isObject,
                                         element.klass);
    }
}

ScriptingFieldHolder GetNestedArrayElement(managed::ArrayBase* array, int32_t index, managed::Class* elementClass)
{
    ScriptingFieldHolder element;
    element.klass = elementClass;
    // Callers test the data pointer for null, so a missing array or a bad index needs no separate
    // error path.
    if (array == nullptr || index < 0 || index >= ScriptingArrayLength(array))
        return element;
    if (ScriptingClassIsValueType(elementClass))
    {
        element.isObject = false;
        // This address points into the array's own storage, so it is of use only while that array
        // stays in place.
        element.data = ScriptingArrayElementPtr(array, index, ScriptingClassValueSize(elementClass));
        return element;
    }
    managed::Object* object = ScriptingArrayGetObject(array, index);
    if (object == nullptr)
    {
        managed::Ref<managed::Object> created = CreateDefaultInstance(elementClass);
        // Storing the new object makes it part of the array; without this the values read into it
        // would be lost with the local reference.
        ScriptingArraySetObject(array, index, created.Get());
        object = created.Get();
    }
    element.isObject = true;
    element.data = object;
    if (object != nullptr)
        element.klass = ScriptingObjectGetClass(object);
    return element;
}

void ResizeScriptArray(ScriptArrayHolder& holder, managed::Class* elementClass, int32_t count)
{
    // An array longer than the count is kept: a holder of 3 elements over an array of length 8,
    // asked for 3, stays as it is and its existing element objects are reused.
    if (holder.count == count && holder.array.Get() != nullptr && ScriptingArrayLength(holder.array.Get()) >= count)
        return;
    holder.array = CreateScriptingArray(elementClass, ScriptingClassValueSize(elementClass), count);
    // A failed creation leaves a count of 0, so the holder does not claim elements it lacks.
    holder.count = holder.array.Get() != nullptr ? count : 0;
}

void* GetWrappedNativeRecord(managed::Object* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + kManagedObjectHeaderSize);
}

managed::Ref<managed::Object>& ReferenceSlotAt(void* address)
{
    // The result aliases the field itself, so assigning through it changes the managed object; the
    // address must be that of a reference field.
    return *static_cast<managed::Ref<managed::Object>*>(address);
}

void RunScriptFieldCallback(const ScriptFieldCommand& command, CommandRunContext& context)
{
    bool before = command.callbackPhase == kCallbackBeforeSerialize;
    bool run = false;
    switch (command.kindKey)
    {
    case kTransferKindRead:
        run = !before;
        break;
    case kTransferKindWrite:
        run = before;
        break;
    case kTransferKindRemap:
        // Remapping runs the before-serialize callback in either direction, but the
        // after-deserialize one only when references are being read back. The type-tree kind falls
        // to the default and runs neither.
        run = before || static_cast<RemapPPtrTransfer*>(context.transfer)->IsReadingPPtrs();
        break;
    default:
        break;
    }
    // Raw struct data has no object header, so it cannot be passed as the target of a method call.
    if (!run || context.instance == nullptr || !context.instanceIsObject)
        return;
    ScriptingInvocationNoArgs invocation(command.callback);
    invocation.SetObject(reinterpret_cast<managed::Object*>(context.instance));
    invocation.Invoke();
}
