// The pointer-remap kind of script-field transfer: every engine-object reference in the script
// fields goes through the transfer's functor as an instance ID; the field is then set to the
// wrapper of the resulting ID (of the new one only when the transfer writes results back).

#include <vector>

#include "Platform/Managed/Array.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Mono/ScriptFieldInstances.h"
#include "Runtime/Mono/ScriptFieldWalk.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace scriptfieldremap_detail
{
// The cast is unchecked, so every routine in this table relies on being run with a context whose
// transfer really is a RemapPPtrTransfer.
RemapPPtrTransfer& RemapperOf(CommandRunContext& context)
{
    return *static_cast<RemapPPtrTransfer*>(context.transfer);
}

// Pushes the field's meta flags for the scope, when it has any.
class FieldFlagsScope
{
public:
    // Zero flags push nothing. The choice is kept in m_Pushed so that the destructor pops exactly
    // when the constructor pushed, which keeps the transfer's flag stack balanced.
    FieldFlagsScope(RemapPPtrTransfer& transfer, int32_t flags) : m_Transfer(transfer), m_Pushed(flags != 0)
    {
        if (m_Pushed)
            m_Transfer.PushFieldFlags(flags);
    }
    // Popping in the destructor ties the flags to a block: nested scopes unwind in reverse order,
    // and an early return cannot leave flags behind.
    ~FieldFlagsScope()
    {
        if (m_Pushed)
            m_Transfer.PopFieldFlags();
    }

private:
    RemapPPtrTransfer& m_Transfer;
    bool m_Pushed;
};

managed::Object* WrapperOf(RemapPPtrTransfer& transfer, int32_t instanceID)
{
    return InstanceIDToScriptingWrapperForTransfer(instanceID, static_cast<int>(transfer.GetFlags()));
}

// The array or list of the field; a missing one is a new empty array (stored back only on write-back).
ScriptArrayHolder GetArrayForRemap(ScriptingArrayFieldAccess& info, bool hasField, managed::Class* elementClass)
{
    ScriptArrayHolder holder;
    // Without a usable field, info is not read at all; the holder stays as constructed and, if its
    // array is null, is filled below.
    if (hasField)
        holder = info.GetArray();
    if (holder.array.IsNull())
    {
        holder.array = CreateScriptingArray(elementClass, 0, 0);
        holder.count = 0;
    }
    // The stored count may be larger than the array. A count of 5 over an array of length 3
    // becomes 3, so the element loops, which index below count, stay within the array.
    if (holder.array.Get() != nullptr && holder.count > holder.array->GetLength())
        holder.count = holder.array->GetLength();
    return holder;
}

// Works on a local copy of the ID: the wrapper becomes an ID, RemapPPtr may change it in place,
// and the slot is then assigned from whatever ID remains.
void RemapObjectReferenceField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    RemapPPtrTransfer& transfer = RemapperOf(context);
    managed::Ref<managed::Object>& slot = ReferenceSlotAt(context.FieldAddress(command.record.offset));
    int32_t instanceID = ScriptingWrapperToInstanceID(slot.Get());
    {
        // The flags cover just the functor call and are popped before the wrapper lookup.
        FieldFlagsScope flags(transfer, command.record.metaFlags);
        transfer.RemapPPtr(instanceID);
    }
    slot = managed::Ref<managed::Object>(WrapperOf(transfer, instanceID));
}

// The style's nine references go through the functor; the result goes back into the field's style
// (a null field gets a new one), which then hears of it.
void RemapGUIStyleField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    RemapPPtrTransfer& transfer = RemapperOf(context);
    managed::Ref<managed::Object>& slot = ReferenceSlotAt(context.FieldAddress(command.record.offset));
    StoredGUIStyle style;
    // Loading happens before the null check below, so this call also receives null when the field
    // is empty.
    LoadGUIStyleFromWrapper(slot.Get(), style);
    {
        FieldFlagsScope flags(transfer, command.record.metaFlags);
        RemapStoredGUIStyle(transfer, style);
    }
    // The store and the callback both work on the slot's object, so it has to exist from here on.
    if (slot.Get() == nullptr)
        slot = CreateDefaultInstance(command.record.valueClass);
    StoreGUIStyleInWrapper(style, slot.Get());
    InvokeInternalOnAfterDeserialize(slot.Get());
}

// Expects context.holder to be set; RemapArrayField passes its holder to RunArrayElementRoutine
// for this. The work goes in passes: load every style, remap them all under one push of the flags,
// store them, then notify.
void RemapGUIStyleArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    RemapPPtrTransfer& transfer = RemapperOf(context);
    ScriptArrayHolder& holder = *context.holder;
    managed::ArrayBase* array = holder.array.Get();
    // A negative count gives an empty vector; cast to size_t unclamped, it would ask for an
    // enormous one. With no styles, none of the loops touches the array.
    std::vector<StoredGUIStyle> styles(static_cast<size_t>(holder.count > 0 ? holder.count : 0));
    for (size_t i = 0; i < styles.size(); ++i)
        LoadGUIStyleFromWrapper(ScriptingArrayGetObject(array, static_cast<int>(i)), styles[i]);
    {
        FieldFlagsScope flags(transfer, command.record.metaFlags);
        for (StoredGUIStyle& style : styles)
            RemapStoredGUIStyle(transfer, style);
    }
    for (size_t i = 0; i < styles.size(); ++i)
    {
        ScriptingFieldHolder element = GetNestedArrayElement(array, static_cast<int32_t>(i), command.record.valueClass);
        StoreGUIStyleInWrapper(styles[i], static_cast<managed::Object*>(element.data));
    }
    // A separate loop, so that every style is already stored when the first callback runs.
    for (size_t i = 0; i < styles.size(); ++i)
        InvokeInternalOnAfterDeserialize(ScriptingArrayGetObject(array, static_cast<int>(i)));
}

void RemapNestedClassField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    // The scope lasts until RunNestedClassField returns, so flags pushed by the nested fields go
    // on top of this field's own.
    FieldFlagsScope flags(RemapperOf(context), command.record.metaFlags);
    RunNestedClassField(command, context);
}

void RemapArrayField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ScriptingArrayFieldAccess info;
    // The null test comes first, so Init is not attempted without an instance. The element routine
    // still runs then, over an empty array.
    bool hasField = context.instance != nullptr && info.Init(ContextFieldHolder(context), command.record.field);
    ScriptArrayHolder holder = GetArrayForRemap(info, hasField, command.record.valueClass);
    RunArrayElementRoutine(command, context, holder);
    // SetArray depends on a successful Init, hence the hasField test.
    if (hasField && RemapperOf(context).IsReadingPPtrs())
        info.SetArray(holder);
}

// IDs are collected first because RemapPPtr needs an int it can change. With a count of 3, three
// IDs are read, remapped under one push of the flags, and written back as wrappers at the same
// three indices.
void RemapObjectReferenceArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    RemapPPtrTransfer& transfer = RemapperOf(context);
    ScriptArrayHolder& holder = *context.holder;
    managed::ArrayBase* array = holder.array.Get();
    std::vector<int32_t> instanceIDs(static_cast<size_t>(holder.count > 0 ? holder.count : 0));
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        instanceIDs[i] = ScriptingWrapperToInstanceID(ScriptingArrayGetObject(array, static_cast<int>(i)));
    {
        FieldFlagsScope flags(transfer, command.record.metaFlags);
        for (int32_t& instanceID : instanceIDs)
            transfer.RemapPPtr(instanceID);
    }
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        ScriptingArraySetObject(array, static_cast<int>(i), WrapperOf(transfer, instanceIDs[i]));
}

void RemapNestedClassArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    RemapPPtrTransfer& transfer = RemapperOf(context);
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* last = nullptr;
    // Claimed before the array is looked at, so the nested commands are taken from the context
    // even when the array is empty or the field is missing.
    context.ClaimCommands(command.nestedCount, first, last);
    ScriptingArrayFieldAccess info;
    bool hasField = context.instance != nullptr && info.Init(ContextFieldHolder(context), command.record.field);
    ScriptArrayHolder holder = GetArrayForRemap(info, hasField, command.record.valueClass);
    {
        FieldFlagsScope flags(transfer, command.record.metaFlags);
        // Elements are run directly over the claimed range, without RunArrayElementRoutine, and
        // the array's flags stay pushed for all of them.
        RunNestedArrayElements(first, last, context, holder, command.record.valueClass);
    }
    if (hasField && transfer.IsReadingPPtrs())
        info.SetArray(holder);
}

ScriptFieldKindRoutines MakeRemapRoutines()
{
    // Only object references and GUIStyle get value routines, because numbers, strings and the
    // like hold no reference to remap. Arrays and nested classes are still walked to reach
    // references inside them.
    ScriptFieldKindRoutines routines{};
    routines.kindKey = kTransferKindRemap;
    routines.field[kFieldKindObjectReference] = &RemapObjectReferenceField;
    routines.arrayElements[kFieldKindObjectReference] = &RemapObjectReferenceArray;
    routines.field[kFieldKindGUIStyle] = &RemapGUIStyleField;
    routines.arrayElements[kFieldKindGUIStyle] = &RemapGUIStyleArray;
    routines.arrayField = &RemapArrayField;
    routines.nestedClassField = &RemapNestedClassField;
    routines.nestedClassArray = &RemapNestedClassArray;
    routines.callback = &RunScriptFieldCallback;
    return routines;
}
}  // namespace scriptfieldremap_detail

const ScriptFieldKindRoutines& GetRemapRoutines()
{
    // Built once, on the first call; the returned reference stays valid for later callers.
    static const ScriptFieldKindRoutines s_Routines = scriptfieldremap_detail::MakeRemapRoutines();
    return s_Routines;
}
