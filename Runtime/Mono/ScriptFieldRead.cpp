// The binary read kind of script-field transfer. Every count read from the stream is checked
// against the bytes that remain before anything is sized from it; a corrupt count reads as 0.

#include <cstring>
#include <string>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Class.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Curves/GradientNEW.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Mono/ScriptFieldInstances.h"
#include "Runtime/Mono/ScriptFieldWalk.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"

namespace scriptfieldread_detail
{
// These floors are handed to ReadArraySize to judge a count, so none may exceed what a valid value
// takes. A string needs at least its 4-byte length, and a RectOffset is four 32-bit integers, 16
// bytes.
constexpr size_t kStoredStringMinimumSize = 4;
constexpr size_t kStoredReferenceSize = 8;
constexpr size_t kStoredCurveMinimumSize = 12;
constexpr size_t kStoredRectOffsetSize = 16;
// Elements that store no fields take no bytes, so the data cannot bound their count; this
// keeps a corrupt count from making millions of instances.
constexpr int32_t kMaxElementsThatStoreNothing = 1 << 20;

// The context holds an untyped pointer; the cast is right only because these routines are
// registered for the read kind alone.
BinaryReadTransfer& ReaderOf(CommandRunContext& context)
{
    return *static_cast<BinaryReadTransfer*>(context.transfer);
}

void ReadMatrix(BinaryReadTransfer& transfer, float* columnMajor)
{
    // The stream holds the matrix row by row and managed storage column by column, so a temporary
    // is needed to transpose. The value at row 0, column 1 is rows[1] and lands in columnMajor[4].
    float rows[16];
    transfer.ReadDirect(rows, sizeof(rows));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            columnMajor[column * 4 + row] = rows[row * 4 + column];
}

// The whole stored text becomes the managed string, NUL characters included.
managed::Ref<managed::String> ReadStringValue(BinaryReadTransfer& transfer)
{
    std::string text;
    transfer.TransferString(text);
    transfer.Align();
    return CreateScriptingStringWithLength(text.data(), text.size());
}

// The wrapper of a stored reference, kept only when its class is the field's class or derives from it.
managed::Object* ReadReferenceValue(BinaryReadTransfer& transfer, managed::Class* fieldClass)
{
    int32_t instanceID = 0;
    // The reference is taken from the stream before any check, so the position is the same whether
    // or not it is kept.
    transfer.TransferPPtr(instanceID);
    managed::Object* wrapper =
        InstanceIDToScriptingWrapperForTransfer(instanceID, static_cast<int>(transfer.GetFlags()));
    // The slot is typed by the field's class; an object of an unrelated class there would be used
    // with the wrong layout, so it reads as null.
    if (wrapper != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), fieldClass))
        return nullptr;
    return wrapper;
}

// A native temporary of one wrapped kind.
struct NativeWrappedValue
{
    // Only the member that matches the kind is filled and later copied; the others keep their
    // defaults.
    AnimationCurve curve;
    GradientNEW gradient;
    int32_t offsets[4] = {};
};

void ReadNativeValue(BinaryReadTransfer& transfer, ScriptFieldKind kind, NativeWrappedValue& value)
{
    switch (kind)
    {
    case kFieldKindAnimationCurve: value.curve.TransferRead(transfer); break;
    case kFieldKindGradient: value.gradient.TransferRead(transfer); break;
    case kFieldKindRectOffset: transfer.ReadDirect(value.offsets, sizeof(value.offsets)); break;
    // Consumes nothing for other kinds; GUIStyle has routines of its own and does not pass through
    // here.
    default: break;
    }
}

size_t StoredWrappedValueMinimumSize(ScriptFieldKind kind)
{
    switch (kind)
    {
    case kFieldKindAnimationCurve: return kStoredCurveMinimumSize;
    case kFieldKindRectOffset: return kStoredRectOffsetSize;
    case kFieldKindGUIStyle: return kStoredGUIStyleMinimumSize;
    // A gradient ends up here with a floor of 4 bytes, which bounds its count only loosely.
    default: return 4;
    }
}

// Copies the temporary into the wrapper's native record; a null wrapper is first replaced by a new
// default one, stored through `store`.
template <class StoreFunction>
void StoreNativeValueInWrapper(managed::Class* klass, ScriptFieldKind kind, const NativeWrappedValue& value,
                               managed::Object* wrapper, StoreFunction store)
{
    managed::Ref<managed::Object> created;
    if (wrapper == nullptr)
    {
        created = CreateDefaultInstance(klass);
        wrapper = created.Get();
        if (wrapper == nullptr)
            return;
        // The new wrapper goes into its field or array slot before it is filled, so the slot has
        // an object even if no native record is found below.
        store(wrapper);
    }
    void* record = GetWrappedNativeRecord(wrapper);
    if (record == nullptr)
        return;
    // Values are copied into the existing record, so the wrapper keeps its identity and other
    // references to it see the new values.
    switch (kind)
    {
    case kFieldKindAnimationCurve: *static_cast<AnimationCurve*>(record) = value.curve; break;
    case kFieldKindGradient: *static_cast<GradientNEW*>(record) = value.gradient; break;
    case kFieldKindRectOffset: std::memcpy(record, value.offsets, sizeof(value.offsets)); break;
    default: break;
    }
}

// Declared early because MinimumStoredSize recognises nested arrays by comparing against this
// routine's address.
void ReadNestedClassArray(const ScriptFieldCommand& command, CommandRunContext& context);

// A stored Boolean is true for any non-zero byte; the managed bool must hold exactly 0 or 1.
void NormalizeBooleans(void* values, size_t count)
{
    // Works on bytes, since loading a bool that holds neither 0 nor 1 is undefined; a stored 2
    // becomes 1.
    uint8_t* bytes = static_cast<uint8_t*>(values);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = bytes[i] != 0 ? 1 : 0;
}

// The fewest bytes that one value of the commands [first, last) takes in the stream.
size_t MinimumStoredSize(const ScriptFieldCommand* first, const ScriptFieldCommand* last)
{
    // The sum is a lower bound and leaves out padding. A class with an int, a string and an array
    // gives 4 + 4 + 4 = 12, so with 120 bytes left at most 10 such elements can be present. It is
    // 0 when the commands store nothing, a case ReadNestedClassArray handles itself.
    size_t total = 0;
    for (const ScriptFieldCommand* command = first; command < last; ++command)
    {
        const ScriptFieldRecord& record = command->record;
        if (command->callback != nullptr || command->routine == &RunNestedClassField)
            continue;  // a nested value's own commands follow and are counted
        if (command->routine == &ReadNestedClassArray)
        {
            total += 4;  // the count; the element commands that follow belong to the elements
            // Skips the element commands, since an empty array stores none of them. With the array
            // command at index 3 and a nested count of 2, this moves to 5 and the loop step to 6.
            command += command->nestedCount;
        }
        else if (command->elementRoutine != nullptr)
            total += 4;
        else if (uint32_t fixed = GetFixedFieldKindSize(record.valueKind))
            total += fixed;
        else if (record.valueKind == kFieldKindString)
            total += kStoredStringMinimumSize;
        else if (record.valueKind == kFieldKindObjectReference)
            total += kStoredReferenceSize;
        else
            total += StoredWrappedValueMinimumSize(record.valueKind);
    }
    return total;
}

void ReadPrimitiveField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    BinaryReadTransfer& transfer = ReaderOf(context);
    uint32_t size = GetFixedFieldKindSize(command.record.valueKind);
    // Needs a current instance; RunNestedClassField skips its commands when there is none.
    char* destination = context.FieldAddress(command.record.offset);
    // One-byte values are padded in the stream, so a lone Boolean takes 1 + 3 bytes and the reader
    // must be realigned before the next field.
    if (size == 1)
    {
        transfer.GetCachedReader().ReadByte(destination);
        if (command.record.valueKind == kFieldKindBoolean)
            NormalizeBooleans(destination, 1);
        transfer.Align();
        return;
    }
    transfer.ReadDirect(destination, size);
}

void ReadMatrixField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    // A matrix cannot use the plain copy of ReadPrimitiveField, which would leave it transposed.
    ReadMatrix(ReaderOf(context), reinterpret_cast<float*>(context.FieldAddress(command.record.offset)));
}

void ReadStringField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    managed::Ref<managed::String> string = ReadStringValue(ReaderOf(context));
    // The field gets a new string object, so others that hold the old string are not affected.
    ReferenceSlotAt(context.FieldAddress(command.record.offset)) = managed::Ref<managed::Object>(string.Get());
}

void ReadObjectReferenceField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    managed::Object* wrapper = ReadReferenceValue(ReaderOf(context), command.record.valueClass);
    // A null wrapper is stored too: a reference that is missing or of the wrong class clears the
    // field instead of leaving the old object in it.
    ReferenceSlotAt(context.FieldAddress(command.record.offset)) = managed::Ref<managed::Object>(wrapper);
}

void ReadWrappedValueField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    NativeWrappedValue value;
    // The value is read in full before the slot is looked at, so the stream advances even when no
    // wrapper can be made.
    ReadNativeValue(ReaderOf(context), command.record.valueKind, value);
    managed::Ref<managed::Object>& slot = ReferenceSlotAt(context.FieldAddress(command.record.offset));
    StoreNativeValueInWrapper(command.record.valueClass, command.record.valueKind, value, slot.Get(),
                              [&slot](managed::Object* created) { slot = managed::Ref<managed::Object>(created); });
}

// The stored style goes into the field's style (a null field gets a new one), which then hears of it.
void ReadGUIStyleField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    StoredGUIStyle style;
    ReadStoredGUIStyle(ReaderOf(context), style);
    managed::Ref<managed::Object>& slot = ReferenceSlotAt(context.FieldAddress(command.record.offset));
    if (slot.Get() == nullptr)
        slot = CreateDefaultInstance(command.record.valueClass);
    // The record must be filled before the notification below, so that the managed method sees the
    // new values. Both calls do nothing if the slot is still null.
    StoreGUIStyleInWrapper(style, slot.Get());
    InvokeInternalOnAfterDeserialize(slot.Get());
}

void ReadArrayField(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ScriptingArrayFieldAccess info;
    ScriptArrayHolder holder;
    bool hasField = context.instance != nullptr && info.Init(ContextFieldHolder(context), command.record.field);
    if (hasField)
        holder = info.GetArray();
    // Runs even without an accessible field: the element routine then fills a temporary holder,
    // and the array's bytes are still consumed so that the next field starts at the right place.
    RunArrayElementRoutine(command, context, holder);
    // A count of -1 means the routine never sized the holder, and the field is left as it was.
    // Otherwise the array is written back, because the routine may have replaced it.
    if (hasField && holder.count != -1)
        info.SetArray(holder);
}

// Reads a checked count and makes the holder's array that long; false when no array could be made.
bool PrepareArray(const ScriptFieldCommand& command, CommandRunContext& context, size_t minimumElementSize,
                  int32_t& count)
{
    BinaryReadTransfer& transfer = ReaderOf(context);
    // The count is passed back even when this returns false, because callers still have to consume
    // that many elements.
    transfer.ReadArraySize(count, minimumElementSize);
    ResizeScriptArray(*context.holder, command.record.valueClass, count);
    return context.holder->array.Get() != nullptr;
}

void ReadValueArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    BinaryReadTransfer& transfer = ReaderOf(context);
    uint32_t size = GetFixedFieldKindSize(command.record.valueKind);
    int32_t count = 0;
    if (!PrepareArray(command, context, size, count))
    {
        // Widened before multiplying: 300,000,000 elements of 16 bytes are 4.8 billion bytes,
        // which would wrap in 32 bits.
        transfer.GetCachedReader().Skip(static_cast<uint64_t>(count) * size);
    }
    else if (count > 0)
    {
        managed::ArrayBase* array = context.holder->array.Get();
        if (command.record.valueKind == kFieldKindMatrix4x4)
        {
            // Each matrix is transposed on its own, so the bulk copy below cannot serve this kind.
            for (int32_t i = 0; i < count; ++i)
                ReadMatrix(transfer, static_cast<float*>(array->GetElementAddress(i)));
        }
        else if (array->GetElementSize() == size)
        {
            // Stream and managed elements have the same size here, so the whole array is one copy.
            transfer.ReadDirect(array->GetData(), static_cast<size_t>(count) * size);
            if (command.record.valueKind == kFieldKindBoolean)
                NormalizeBooleans(array->GetData(), static_cast<size_t>(count));
        }
        else
        {
            // The managed stride differs from the stored size, so each element is placed at its
            // own address; a bulk copy would shift every element after the first.
            for (int32_t i = 0; i < count; ++i)
                transfer.ReadDirect(array->GetElementAddress(i), size);
        }
    }
    // Only one- and two-byte elements can end off a 4-byte boundary: three Booleans take 4 + 3 + 1
    // = 8 bytes with the count. This also runs after the skip above, to keep the stream in step.
    if (size <= 2)
        transfer.Align();
}

void ReadStringArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    int32_t count = 0;
    bool hasArray = PrepareArray(command, context, kStoredStringMinimumSize, count);
    for (int32_t i = 0; i < count; ++i)
    {
        // Each string is read even without an array, because its length is known only from the
        // stream and it cannot be skipped by a fixed size.
        managed::Ref<managed::String> string = ReadStringValue(ReaderOf(context));
        if (hasArray)
            ScriptingArraySetObject(context.holder->array.Get(), i, string.Get());
    }
}

void ReadObjectReferenceArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    int32_t count = 0;
    bool hasArray = PrepareArray(command, context, kStoredReferenceSize, count);
    for (int32_t i = 0; i < count; ++i)
    {
        managed::Object* wrapper = ReadReferenceValue(ReaderOf(context), command.record.valueClass);
        // Nulls are stored as well, so a reused array does not keep an old object where the stored
        // reference did not resolve.
        if (hasArray)
            ScriptingArraySetObject(context.holder->array.Get(), i, wrapper);
    }
}

void ReadWrappedValueArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    ScriptFieldKind kind = command.record.valueKind;
    int32_t count = 0;
    bool hasArray = PrepareArray(command, context, StoredWrappedValueMinimumSize(kind), count);
    for (int32_t i = 0; i < count; ++i)
    {
        // A fresh temporary for each element, so that nothing carries over from the one before.
        NativeWrappedValue value;
        ReadNativeValue(ReaderOf(context), kind, value);
        if (!hasArray)
            continue;
        managed::ArrayBase* array = context.holder->array.Get();
        // An element that already has a wrapper is updated in place; only a null one is replaced,
        // through the function that stores into index i.
        StoreNativeValueInWrapper(command.record.valueClass, kind, value, ScriptingArrayGetObject(array, i),
                                  [array, i](managed::Object* created) { ScriptingArraySetObject(array, i, created); });
    }
}

void ReadGUIStyleArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    int32_t count = 0;
    bool hasArray = PrepareArray(command, context, kStoredGUIStyleMinimumSize, count);
    for (int32_t i = 0; i < count; ++i)
    {
        StoredGUIStyle style;
        ReadStoredGUIStyle(ReaderOf(context), style);
        if (!hasArray)
            continue;
        managed::ArrayBase* array = context.holder->array.Get();
        // A null element is replaced by a new default style here. If none can be made the pointer
        // is null and the store below does nothing, but the stream has already moved past the
        // style.
        auto* element = static_cast<managed::Object*>(GetNestedArrayElement(array, i, command.record.valueClass).data);
        StoreGUIStyleInWrapper(style, element);
    }
    if (!hasArray)
        return;
    // Notifications wait until all the styles are stored, so no style's method sees a half-filled
    // array. ReadArrayField writes a new array back to the field only after this returns.
    for (int32_t i = 0; i < count; ++i)
        InvokeInternalOnAfterDeserialize(ScriptingArrayGetObject(context.holder->array.Get(), i));
}

void ReadNestedClassArray(const ScriptFieldCommand& command, CommandRunContext& context)
{
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* last = nullptr;
    // Taken before anything else, so that the outer loop passes over the element commands even
    // when the array turns out empty.
    context.ClaimCommands(command.nestedCount, first, last);

    ScriptingArrayFieldAccess info;
    ScriptArrayHolder holder;
    // This routine is not wrapped by ReadArrayField, so it opens the field and writes the array
    // back itself.
    bool hasField = context.instance != nullptr && info.Init(ContextFieldHolder(context), command.record.field);
    if (hasField)
        holder = info.GetArray();

    size_t elementSize = MinimumStoredSize(first, last);
    int32_t count = 0;
    ReaderOf(context).ReadArraySize(count, elementSize);
    // With a minimum size of 0 the remaining bytes put no limit on the count, so the fixed cap of
    // 1,048,576 applies; a stored count of 2,000,000 becomes 0.
    if (elementSize == 0 && count > kMaxElementsThatStoreNothing)
    {
        ErrorString(FormatString("A stored array of %d elements that store no fields is too long; it reads as empty",
                                 count));
        count = 0;
    }
    // When the count is unchanged the old array stays, and its element objects are read into
    // rather than replaced.
    ResizeScriptArray(holder, command.record.valueClass, count);
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingFieldHolder element = GetNestedArrayElement(holder.array.Get(), i, command.record.valueClass);
        if (element.data == nullptr)
            break;  // the runtime could not make the element: nothing can be read into it
        // The same command range runs once per element; only the instance it is run against
        // changes.
        RunNestedScriptFieldCommands(first, last, context, static_cast<char*>(element.data), element.isObject,
                                     element.klass);
    }
    // Needed when a new array was made; where creation failed, the field keeps its former array.
    if (hasField && holder.array.Get() != nullptr)
        info.SetArray(holder);
}

ScriptFieldKindRoutines MakeReadRoutines()
{
    // Value-initialised, so a kind that gets no routine below holds null rather than a stray
    // pointer.
    ScriptFieldKindRoutines routines{};
    routines.kindKey = kTransferKindRead;
    SetFixedSizeKindRoutines(routines, &ReadPrimitiveField, &ReadValueArray);
    // Set after the fixed-size kinds so that a single matrix gets its transposing routine instead
    // of the plain copy. Matrix arrays need no such entry, as ReadValueArray transposes them
    // itself.
    routines.field[kFieldKindMatrix4x4] = &ReadMatrixField;
    routines.field[kFieldKindString] = &ReadStringField;
    routines.arrayElements[kFieldKindString] = &ReadStringArray;
    routines.field[kFieldKindObjectReference] = &ReadObjectReferenceField;
    routines.arrayElements[kFieldKindObjectReference] = &ReadObjectReferenceArray;
    SetWrappedValueKindRoutines(routines, &ReadWrappedValueField, &ReadWrappedValueArray);
    routines.field[kFieldKindGUIStyle] = &ReadGUIStyleField;
    routines.arrayElements[kFieldKindGUIStyle] = &ReadGUIStyleArray;
    // Wraps the element routines registered above: it opens the field, runs the one chosen for the
    // element kind and writes the array back.
    routines.arrayField = &ReadArrayField;
    routines.nestedClassField = &RunNestedClassField;
    // Reading cannot use the shared RunNestedArrayElements directly, because the length comes from
    // the stream and the array may have to be resized first.
    routines.nestedClassArray = &ReadNestedClassArray;
    routines.callback = &RunScriptFieldCallback;
    return routines;
}
}  // namespace scriptfieldread_detail

const ScriptFieldKindRoutines& GetReadRoutines()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid; the language makes this initialisation thread-safe.
    static const ScriptFieldKindRoutines s_Routines = scriptfieldread_detail::MakeReadRoutines();
    return s_Routines;
}
