/*
 * Carries GUIStyle values between the stream, the plain StoredGUIStyle struct and the native
 * record behind a managed wrapper. ReadStoredGUIStyle and WriteStoredGUIStyle must handle the same
 * fields in the same order with the same alignment points, because the stream has no field
 * markers. The wrapper functions reach the native record only through the one shared hook table.
 * When reading a field, the order is: read the stored form, store it in the wrapper, then invoke
 * the managed notification.
 */
#include "Runtime/Mono/ScriptFieldGUIStyle.h"

#include "Runtime/Mono/ScriptFieldInstances.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace scriptfieldguistyle_detail
{
// Only the pointer is kept, so the installed table must stay alive as long as styles are loaded or
// stored.
const GUIStyleRecordHooks* g_Hooks = nullptr;

void ReadBool(BinaryReadTransfer& transfer, bool& value)
{
    transfer.Transfer(value);
}

void WriteBool(BinaryWriteTransfer& transfer, bool value)
{
    // The stream gets exactly 0 or 1 and no padding; callers write two flags in a row and then
    // align, so a pair takes 4 bytes.
    uint8_t byte = value ? 1 : 0;
    transfer.WriteDirect(&byte, 1);
}
}  // namespace scriptfieldguistyle_detail

using namespace scriptfieldguistyle_detail;

void SetGUIStyleRecordHooks(const GUIStyleRecordHooks* hooks)
{
    g_Hooks = hooks;
}

void ReadStoredGUIStyle(BinaryReadTransfer& transfer, StoredGUIStyle& style)
{
    transfer.TransferString(style.name);
    transfer.Align();
    for (StoredGUIStyleState& state : style.states)
    {
        transfer.TransferPPtr(state.background);
        transfer.ReadDirect(state.textColor, sizeof(state.textColor));
    }
    transfer.ReadDirect(style.offsets, sizeof(style.offsets));
    transfer.TransferPPtr(style.font);
    // Font size, style and alignment travel as one 12-byte block; the indices must match the array
    // that WriteStoredGUIStyle builds.
    int32_t ints[3];
    transfer.ReadDirect(ints, sizeof(ints));
    style.fontSize = ints[0];
    style.fontStyle = ints[1];
    style.alignment = ints[2];
    ReadBool(transfer, style.wordWrap);
    ReadBool(transfer, style.richText);
    transfer.Align();
    transfer.ReadDirect(&style.textClipping, sizeof(style.textClipping));
    transfer.ReadDirect(&style.imagePosition, sizeof(style.imagePosition));
    transfer.ReadDirect(style.contentOffset, sizeof(style.contentOffset));
    transfer.ReadDirect(&style.fixedWidth, sizeof(style.fixedWidth));
    transfer.ReadDirect(&style.fixedHeight, sizeof(style.fixedHeight));
    ReadBool(transfer, style.stretchWidth);
    ReadBool(transfer, style.stretchHeight);
    transfer.Align();
}

void WriteStoredGUIStyle(BinaryWriteTransfer& transfer, const StoredGUIStyle& style)
{
    // Count, bytes and padding are what TransferString and Align take back in: a five-character
    // name fills 4 + 5 + 3 = 12 bytes.
    transfer.WriteArraySize(static_cast<int32_t>(style.name.size()));
    if (!style.name.empty())
        transfer.WriteDirect(style.name.data(), style.name.size());
    transfer.Align();
    for (const StoredGUIStyleState& state : style.states)
    {
        transfer.TransferPPtr(state.background);
        transfer.WriteDirect(state.textColor, sizeof(state.textColor));
    }
    transfer.WriteDirect(style.offsets, sizeof(style.offsets));
    transfer.TransferPPtr(style.font);
    const int32_t ints[3] = {style.fontSize, style.fontStyle, style.alignment};
    transfer.WriteDirect(ints, sizeof(ints));
    WriteBool(transfer, style.wordWrap);
    WriteBool(transfer, style.richText);
    transfer.Align();
    transfer.WriteDirect(&style.textClipping, sizeof(style.textClipping));
    transfer.WriteDirect(&style.imagePosition, sizeof(style.imagePosition));
    transfer.WriteDirect(style.contentOffset, sizeof(style.contentOffset));
    transfer.WriteDirect(&style.fixedWidth, sizeof(style.fixedWidth));
    transfer.WriteDirect(&style.fixedHeight, sizeof(style.fixedHeight));
    WriteBool(transfer, style.stretchWidth);
    WriteBool(transfer, style.stretchHeight);
    // With an empty name the sum is 4 for the count, 192 for states, 64 for offsets, 8 for the
    // font, 12 for the ints, 4 for flags, 24 for the middle values and 4 for flags: 312 bytes.
    transfer.Align();
}

void RemapStoredGUIStyle(RemapPPtrTransfer& transfer, StoredGUIStyle& style)
{
    for (StoredGUIStyleState& state : style.states)
        transfer.RemapPPtr(state.background);
    transfer.RemapPPtr(style.font);
}

void LoadGUIStyleFromWrapper(managed::Object* wrapper, StoredGUIStyle& style)
{
    // Resetting first keeps values of an earlier style from surviving when there is no record to
    // load.
    style = StoredGUIStyle();
    void* record = GetWrappedNativeRecord(wrapper);
    if (record != nullptr && g_Hooks != nullptr)
        g_Hooks->load(record, style);
}

void StoreGUIStyleInWrapper(const StoredGUIStyle& style, managed::Object* wrapper)
{
    void* record = GetWrappedNativeRecord(wrapper);
    if (record != nullptr && g_Hooks != nullptr)
        g_Hooks->store(style, record);
}

void InvokeInternalOnAfterDeserialize(managed::Object* wrapper)
{
    if (wrapper == nullptr)
        return;
    // The lookup starts from the object's own class, so a derived style class can supply the
    // method.
    ScriptingMethodRef method = ScriptingFindMethodByName(ScriptingObjectGetClass(wrapper), "InternalOnAfterDeserialize", 0);
    if (method.IsNull())
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.SetObject(wrapper);
    invocation.Invoke();
}
