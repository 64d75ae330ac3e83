// The binary write kind of script-field transfer. Null values are written as the empty or
// default value of their kind, so every field with a command produces its bytes.

#include <cstring>
#include <string>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Curves/GradientNEW.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Mono/ScriptFieldInstances.h"
#include "Runtime/Mono/ScriptFieldWalk.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"

namespace scriptfieldwrite_detail
{
// The context holds the transfer without its type, so this cast is correct only in a run started
// with a BinaryWriteTransfer. All routines here get their stream through it and must stay in the
// write table.
BinaryWriteTransfer& WriterOf(CommandRunContext& context)
{
    return *static_cast<BinaryWriteTransfer*>(context.transfer);
}

// Managed matrices are stored column by column; the stream holds them row by row.
void WriteMatrix(BinaryWriteTransfer& transfer, const float* columnMajor)
{
    // Transposed into a local copy, as the source is the live managed memory. Row 0, column 1 goes
    // to rows[1] and comes from columnMajor[4].
    float rows[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            rows[row * 4 + column] = columnMajor[column * 4 + row];
    transfer.WriteDirect(rows, sizeof(rows));
}

void WriteSerializedString(BinaryWriteTransfer& transfer, const std::string& text)
{
    // The length counts UTF-8 bytes, not characters: "é" writes 2 and then two bytes, with no
    // terminator. An empty string writes just the length 0. Alignment is left to the caller.
    transfer.WriteArraySize(static_cast<int32_t>(text.size()));
    if (!text.empty())
        transfer.WriteDirect(text.data(), text.size());
}

// The whole string, NUL characters included.
std::string ScriptStringToUTF8(managed::Object* string)
{
    return ScriptingStringToCpp(string);
}

// The wrapper's native record, or that of a new default wrapper (not stored) for a null one.
void* LoadNativeValueFromWrapper(managed::Class* klass, managed::Object* wrapper, managed::Ref<managed::Object>& temporary)
{
    // The default wrapper is handed to the caller's temporary, since the returned pointer refers
    // to a record belonging to the wrapper and would otherwise outlive its owner. The field or
    // element itself stays null.
    if (wrapper == nullptr)
    {
        temporary = CreateDefaultInstance(klass);
        wrapper = temporary.Get();
    }
    return GetWrappedNativeRecord(wrapper);
}

void WriteWrappedValue(BinaryWriteTransfer& transfer, ScriptFieldKind kind, managed::Class* klass, managed::Object* wrapper)
{
    // Declared outside the switch so that a default wrapper is held until its record has been
    // written.
    managed::Ref<managed::Object> temporary;
    void* record = LoadNativeValueFromWrapper(klass, wrapper, temporary);
    // A wrapper may still have no native record. Each case then writes a default-built value, so
    // the amount of data does not depend on whether the script had set the field.
    switch (kind)
    {
    case kFieldKindAnimationCurve:
        if (record != nullptr)
            static_cast<AnimationCurve*>(record)->TransferWrite(transfer);
        else
            AnimationCurve().TransferWrite(transfer);
        break;
    case kFieldKindGradient:
        if (record != nullptr)
            static_cast<GradientNEW*>(record)->TransferWrite(transfer);
        else
            GradientNEW().TransferWrite(transfer);
        break;
    case kFieldKindGUIStyle:
    {
        StoredGUIStyle style;
        // Styles are read from the wrapper object and not from the native record. The wrapper
        // variable here is still null for a null field, because the load function received it by
        // value, so the temporary has to be chosen explicitly.
        LoadGUIStyleFromWrapper(wrapper != nullptr ? wrapper : temporary.Get(), style);
        WriteStoredGUIStyle(transfer, style);
        break;
    }
    case kFieldKindRectOffset:
    {
        // Four 32-bit integers, 16 bytes in all, copied from the start of the record, or zeros
        // when there is no record.
        int32_t offsets[4] = {};
        if (record != nullptr)
            std::memcpy(offsets, record, sizeof(offsets));
        transfer.WriteDirect(offsets, sizeof(offsets));
        break;
    }
    default:
        break;
    }
}

// The array or list of the field, or a new empty array when there is none (not stored).
ScriptArrayHolder GetArrayForWrite(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ScriptArrayHolder holder;
    // With no instance to read from, the holder stays empty and the fallback below supplies an
    // array of length 0. Thus the element routines write a count of 0 and need no case of their
    // own for a missing owner.
    if (context.instance != nullptr)
    {
        ScriptingArrayFieldAccess info;
        if (info.Init(ContextFieldHolder(context), command.record.field))
            holder = info.GetArray();
    }
    if (holder.array.IsNull() || holder.count < 0)
    {
        holder.array = CreateScriptingArray(command.record.valueClass, 0, 0);
        holder.count = 0;
    }
    // A list's count and its items array are separate values, so the count is limited to what the
    // array can deliver. A count of 3 over 8 slots stays 3 and leaves out the spare slots; a count
    // of 5 over 4 slots becomes 4.
    if (holder.array.Get() != nullptr && holder.count > holder.array->GetLength())
        holder.count = holder.array->GetLength();
    return holder;
}

// Copies the value straight from the instance's memory to the stream. Of the sizes below four
// bytes only 1 can occur here, because the table has no single-field routine for the 16-bit kinds;
// that is why the alignment test looks for 1 alone.
void WritePrimitiveField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    BinaryWriteTransfer& transfer = WriterOf(context);
    uint32_t size = GetFixedFieldKindSize(command.record.valueKind);
    transfer.WriteDirect(context.FieldAddress(command.record.offset), size);
    if (size == 1)
        transfer.Align();
}

// Replaces the raw copy of WritePrimitiveField for matrices, which would write the columns as
// rows.
void WriteMatrixField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    WriteMatrix(WriterOf(context), reinterpret_cast<const float*>(context.FieldAddress(command.record.offset)));
}

void WriteStringField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    BinaryWriteTransfer& transfer = WriterOf(context);
    WriteSerializedString(transfer, ScriptStringToUTF8(ReferenceSlotAt(context.FieldAddress(command.record.offset)).Get()));
    // The text can end at any byte, so the stream is aligned again before the next field.
    transfer.Align();
}

void WriteObjectReferenceField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    managed::Object* wrapper = ReferenceSlotAt(context.FieldAddress(command.record.offset)).Get();
    // Only the instance ID of the object is handed to the transfer; nothing of the object's
    // contents is written here.
    WriterOf(context).TransferPPtr(ScriptingWrapperToInstanceID(wrapper));
}

void WriteWrappedValueField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    managed::Object* wrapper = ReferenceSlotAt(context.FieldAddress(command.record.offset)).Get();
    // The slot may be null. The value class from the command then tells WriteWrappedValue which
    // default to create.
    WriteWrappedValue(WriterOf(context), command.record.valueKind, command.record.valueClass, wrapper);
}

// Writes nothing itself: the element routine chosen during the walk writes the count as well as
// the elements. That routine finds the array through context.holder, so the local holder must live
// until the call returns.
void WriteArrayField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ScriptArrayHolder holder = GetArrayForWrite(command, context);
    RunArrayElementRoutine(command, context, holder);
}

// Writes the count, then the elements packed without gaps, and aligns once at the end. Three bools
// give the count, three bytes and one alignment, unlike string arrays, which align after each
// element.
void WriteValueArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    BinaryWriteTransfer& transfer = WriterOf(context);
    ScriptArrayHolder& holder = *context.holder;
    int32_t count = holder.array.IsNull() ? 0 : holder.count;
    transfer.WriteArraySize(count);
    uint32_t size = GetFixedFieldKindSize(command.record.valueKind);
    if (count > 0)
    {
        managed::ArrayBase* array = holder.array.Get();
        // Has to be tested before the bulk copy: a matrix element can match the stream size too,
        // but its floats must be reordered.
        if (command.record.valueKind == kFieldKindMatrix4x4)
        {
            for (int32_t i = 0; i < count; ++i)
                WriteMatrix(transfer, static_cast<const float*>(array->GetElementAddress(i)));
        }
        else if (array->GetElementSize() == size)
        {
            // Equal sizes mean the array memory already has the stream layout, so one write covers
            // it: 10 floats are 40 bytes. The cast to size_t comes before the multiplication, so a
            // large count is not multiplied in 32 bits.
            transfer.WriteDirect(array->GetData(), static_cast<size_t>(count) * size);
        }
        else
        {
            // The element stride in memory differs from the stream size, so only the first size
            // bytes of each element are written.
            for (int32_t i = 0; i < count; ++i)
                transfer.WriteDirect(array->GetElementAddress(i), size);
        }
    }
    // Elements of 1 or 2 bytes can leave the stream unaligned, larger ones are multiples of four.
    // This also runs for an empty array.
    if (size <= 2)
        transfer.Align();
}

void WriteStringArray(const ScriptFieldCommand&, CommandRunContext& context)
{
    BinaryWriteTransfer& transfer = WriterOf(context);
    ScriptArrayHolder& holder = *context.holder;
    // The count comes from GetArrayForWrite, which has replaced a missing array and limited the
    // count to the array's length, so the loop stays within the elements.
    transfer.WriteArraySize(holder.count);
    for (int32_t i = 0; i < holder.count; ++i)
    {
        WriteSerializedString(transfer, ScriptStringToUTF8(ScriptingArrayGetObject(holder.array.Get(), i)));
        // Each string has its own length in front, which must start aligned, so the padding is
        // needed inside the loop.
        transfer.Align();
    }
}

void WriteObjectReferenceArray(const ScriptFieldCommand&, CommandRunContext& context)
{
    BinaryWriteTransfer& transfer = WriterOf(context);
    ScriptArrayHolder& holder = *context.holder;
    transfer.WriteArraySize(holder.count);
    for (int32_t i = 0; i < holder.count; ++i)
        transfer.TransferPPtr(ScriptingWrapperToInstanceID(ScriptingArrayGetObject(holder.array.Get(), i)));
}

void WriteWrappedValueArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    BinaryWriteTransfer& transfer = WriterOf(context);
    ScriptArrayHolder& holder = *context.holder;
    transfer.WriteArraySize(holder.count);
    for (int32_t i = 0; i < holder.count; ++i)
    {
        // A null element is written as a default value and not skipped, since the count written
        // above already includes it.
        managed::Object* wrapper = ScriptingArrayGetObject(holder.array.Get(), i);
        WriteWrappedValue(transfer, command.record.valueKind, command.record.valueClass, wrapper);
    }
}

void WriteNestedClassArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* last = nullptr;
    // Claimed before the array is looked at and even if it turns out empty. The nested commands
    // stand behind this one in the same list, and left unclaimed they would be run as fields of
    // the owner.
    context.ClaimCommands(command.nestedCount, first, last);
    ScriptArrayHolder holder = GetArrayForWrite(command, context);
    // The count goes first, then the elements, each transferred with the same claimed commands.
    WriterOf(context).WriteArraySize(holder.count);
    RunNestedArrayElements(first, last, context, holder, command.record.valueClass);
}

ScriptFieldKindRoutines MakeWriteRoutines()
{
    // All entries begin as null, which the walk reads as "no command for this kind", so a kind not
    // set below is left out of the write list.
    ScriptFieldKindRoutines routines{};
    routines.kindKey = kTransferKindWrite;
    SetFixedSizeKindRoutines(routines, &WritePrimitiveField, &WriteValueArray);
    // Must follow SetFixedSizeKindRoutines, which has just put the raw copy into this slot. The
    // array slot keeps WriteValueArray, as that has its own matrix branch.
    routines.field[kFieldKindMatrix4x4] = &WriteMatrixField;
    routines.field[kFieldKindString] = &WriteStringField;
    routines.arrayElements[kFieldKindString] = &WriteStringArray;
    routines.field[kFieldKindObjectReference] = &WriteObjectReferenceField;
    routines.arrayElements[kFieldKindObjectReference] = &WriteObjectReferenceArray;
    SetWrappedValueKindRoutines(routines, &WriteWrappedValueField, &WriteWrappedValueArray);
    // GUIStyle is not among the kinds set by the call above, so it is entered separately; both go
    // through WriteWrappedValue, which tells them apart by kind.
    routines.field[kFieldKindGUIStyle] = &WriteWrappedValueField;
    routines.arrayElements[kFieldKindGUIStyle] = &WriteWrappedValueArray;
    routines.arrayField = &WriteArrayField;
    routines.nestedClassField = &RunNestedClassField;
    routines.nestedClassArray = &WriteNestedClassArray;
    routines.callback = &RunScriptFieldCallback;
    return routines;
}
}  // namespace scriptfieldwrite_detail

const ScriptFieldKindRoutines& GetWriteRoutines()
{
    // Built on the first call, and only once even if several threads arrive together. The table
    // then keeps its address, which matters because the walk state stores a pointer to it.
    static const ScriptFieldKindRoutines s_Routines = scriptfieldwrite_detail::MakeWriteRoutines();
    return s_Routines;
}
