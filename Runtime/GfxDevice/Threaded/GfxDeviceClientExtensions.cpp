// The command-stream client's texture data, texture queries, property blocks
// and extension calls: recorded, or handed straight to the real device with
// the client's extension handles replaced by the real ones.

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

using namespace gfxstream;

namespace
{
// Gives the byte count that is announced and copied for a blob. Null data and sizes of zero or
// less give 0. Larger sizes stop at 0x7FFFFFFF, so 0x100000000 becomes that limit and not the 0 a
// plain cast to 32 bits would leave.
uint32_t ExtensionDataSize(const uint8_t* data, int64_t size)
{
    return data != nullptr && size > 0 ? uint32_t(std::min<int64_t>(size, 0x7FFFFFFF)) : 0u;
}
}

// Returns true when the caller must give up, after logging the operation and its count. Exactly
// kGfxMaxExtensionEntries entries are still accepted. The direct paths below rely on this as well,
// since they collect real handles in local arrays of that size.
bool GfxDeviceClient::RefuseLongList(const char* operation, int count)
{
    if (count <= kGfxMaxExtensionEntries)
        return false;
    ErrorString(FormatString("%s: %d entries refused (at most %d)", operation, count, int(kGfxMaxExtensionEntries)));
    return true;
}

// Texture data and queries ----------------------------------------------------------------------

void GfxDeviceClient::UpdateTextureData(TextureID texture, int a, int b, int c, const uint8_t* data, int size, int e)
{
    if (!m_Serializing)
    {
        m_RealDevice->UpdateTextureData(texture, a, b, c, data, size, e);
        return;
    }
    // A list hands no texture data over again: it plays once as the recording ends and is dropped.
    if (m_RecordingDepth > 0)
        m_RecordingInvalid = true;
    GfxCmdUpdateTextureData value = Zeroed<GfxCmdUpdateTextureData>();
    value.textureID = int64_t(texture);
    value.a = a;
    value.b = b;
    value.c = c;
    // Null data or a negative size turns into an empty update. The command is still sent, only
    // without bytes after it.
    value.dataSize = data != nullptr ? std::max(size, 0) : 0;
    value.e = e;
    WriteCommand(kGfxCmdUpdateTextureData);
    Write(Stream(), value);
    // SubmitTextureData publishes the command itself and may have to wait while the data is read
    // from the caller's memory, so nothing of this command may be written after it.
    if (value.dataSize > 0)
        SubmitTextureData(data, uint32_t(value.dataSize));
    else
        Submit();
}

void GfxDeviceClient::QueryTextureInfo(TextureID texture, int a, int b, int c, int d, int e, int32_t out[2])
{
    // Set before anything can fail: a refused or unanswered query leaves the caller with 1 and 1
    // instead of uninitialised values.
    out[0] = 1;
    out[1] = 1;
    if (!m_Serializing)
    {
        m_RealDevice->QueryTextureInfo(texture, a, b, c, d, e, out);
        return;
    }
    // Commands recorded into a list are not replayed until the recording ends, so waiting for an
    // answer here could not succeed.
    if (RefuseWhileRecording("QueryTextureInfo"))
        return;
    int32_t answer[2] = {1, 1};
    GfxCmdQueryTextureInfo value = Zeroed<GfxCmdQueryTextureInfo>();
    value.textureID = int64_t(texture);
    value.a = a;
    value.b = b;
    value.c = c;
    value.d = d;
    value.e = e;
    // The worker writes its answer through this address into a local array. That works only
    // because the call stays in WaitForAnswer until the answer is there; without the wait the
    // address would point into a stack frame that is gone.
    value.resultSlot = uint64_t(reinterpret_cast<uintptr_t>(answer));
    WriteCommand(kGfxCmdQueryTextureInfo);
    Write(Stream(), value);
    if (!WaitForAnswer())
        return;
    out[0] = answer[0];
    out[1] = answer[1];
}

void GfxDeviceClient::SetPropertyBlock(const GfxPropertyEntry* entries, int entryCount, const float* values,
                                       int valueCount)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetPropertyBlock(entries, entryCount, values, valueCount);
        return;
    }
    // Both counts precede the arrays so the reader knows how much follows. A null array counts as
    // empty whatever its length argument says, and a negative length becomes 0. Entries and floats
    // are copied into the stream, so the caller may reuse its arrays after the call.
    GfxCmdPropertyBlockCounts counts = Zeroed<GfxCmdPropertyBlockCounts>();
    counts.entryCount = entries != nullptr ? std::max(entryCount, 0) : 0;
    counts.floatCount = values != nullptr ? std::max(valueCount, 0) : 0;
    WriteCommand(kGfxCmdSetPropertyBlock);
    Write(Stream(), counts);
    if (counts.entryCount > 0)
        WriteBytesAligned(Stream(), entries, uint32_t(counts.entryCount) * uint32_t(sizeof(GfxPropertyEntry)));
    if (counts.floatCount > 0)
        WriteBytesAligned(Stream(), values, uint32_t(counts.floatCount) * uint32_t(sizeof(float)));
}

// Extension calls -------------------------------------------------------------------------------

void GfxDeviceClient::ExtensionCall119()
{
    // No command is written in any mode. The call runs at once on the calling thread and can
    // therefore overtake commands still waiting in the stream.
    if (m_RealDevice != nullptr)
        m_RealDevice->ExtensionCall119();
}

void GfxDeviceClient::ExtensionCall143(int64_t value)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall143(value);
        return;
    }
    // The command is synchronous, so it cannot be part of a list. Outside recording the caller is
    // held until the worker has answered, and the result of the wait is not passed on.
    if (RefuseWhileRecording("ExtensionCall143"))
        return;
    WriteCommand(kGfxCmdExtensionCall143);
    Write(Stream(), value);
    WaitForAnswer();
}

void GfxDeviceClient::ExtensionCall163(int64_t id, const uint8_t* data, int64_t size)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall163(id, data, size);
        return;
    }
    // An invalid recording yields no list at its end, so this blob is never kept for a later
    // replay.
    if (m_RecordingDepth > 0)
        m_RecordingInvalid = true;
    const uint32_t bytes = ExtensionDataSize(data, size);
    WriteCommand(kGfxCmdExtensionCall163);
    Write(Stream(), id);
    // The limited size is announced, not the caller's, because the reader must find exactly as
    // many bytes as the number says.
    Write(Stream(), int64_t(bytes));
    WriteBulkData(data, bytes);
    Submit();
}

void GfxDeviceClient::ExtensionCall164(int64_t a, int64_t b, int64_t c)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall164(a, b, c);
        return;
    }
    if (RefuseWhileRecording("ExtensionCall164"))
        return;
    WriteCommand(kGfxCmdExtensionCall164);
    // The stream order is a, c, b, unlike the parameter order. All three are 64 bits wide, so a
    // reader that took them in another order would get swapped values without any mismatch in
    // size.
    Write(Stream(), a);
    Write(Stream(), c);
    Write(Stream(), b);
    WaitForAnswer();
}

void GfxDeviceClient::ExtensionCall165(int64_t a, int64_t b, int32_t c)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall165(a, b, c);
        return;
    }
    // Only plain values are written, with no wait and no Submit, so the command may stay
    // unpublished until a later call submits the stream. Several of the calls below work the same
    // way.
    WriteCommand(kGfxCmdExtensionCall165);
    Write(Stream(), a);
    Write(Stream(), b);
    Write(Stream(), c);
}

void GfxDeviceClient::ExtensionCall166(int32_t a, int64_t b)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall166(a, b);
        return;
    }
    // Each Write stores the type it is given, here 32 bits and then 64. Changing a parameter's
    // type changes the command's layout and has to be matched by the reader.
    WriteCommand(kGfxCmdExtensionCall166);
    Write(Stream(), a);
    Write(Stream(), b);
}

void GfxDeviceClient::ExtensionCall167(int32_t a, int64_t b)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall167(a, b);
        return;
    }
    WriteCommand(kGfxCmdExtensionCall167);
    Write(Stream(), a);
    Write(Stream(), b);
}

void GfxDeviceClient::ExtensionCall168()
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall168();
        return;
    }
    WriteCommand(kGfxCmdExtensionCall168);
}

// The handle the caller gets is the address of a client record, available at once in both modes.
// Directly, the real handle is stored in the record before returning. While serialising it is
// filled in only when the command is replayed, so this thread must not read it after the call.
uint64_t GfxDeviceClient::CreateExtensionHandle(const uint8_t* data, int64_t size)
{
    ClientExtensionHandle* handle = new ClientExtensionHandle();
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(handle));
    if (!m_Serializing)
    {
        handle->real = m_RealDevice->CreateExtensionHandle(data, size);
        return address;
    }
    // Called again, a list would make another real handle into this one.
    if (m_RecordingDepth > 0)
        m_RecordingInvalid = true;
    const uint32_t bytes = ExtensionDataSize(data, size);
    WriteCommand(kGfxCmdCreateExtensionHandle);
    WritePointer(Stream(), handle);
    Write(Stream(), int64_t(bytes));
    WriteBulkData(data, bytes);
    Submit();
    return address;
}

void GfxDeviceClient::DestroyExtensionHandle(uint64_t& handle)
{
    // The caller's variable is cleared before anything else, so it no longer names the record on
    // any path. A handle without a record ends the call here.
    ClientExtensionHandle* record = ClientExtensionHandleAt(handle);
    handle = 0;
    if (record == nullptr)
        return;
    if (!m_Serializing)
    {
        m_RealDevice->DestroyExtensionHandle(record->real);
        delete record;
        return;
    }
    // The record is not deleted on this path, since earlier commands still in the stream may refer
    // to it. It has to live until the reader reaches this command.
    WriteCommand(kGfxCmdDestroyExtensionHandle);
    WritePointer(Stream(), record);
}

void GfxDeviceClient::CreateExtensionHandles(int count, const int32_t* sizes, uint64_t* handles)
{
    // Every check comes before the first allocation, so a rejected call creates no records and
    // leaves the handles array as it was.
    if (count <= 0 || sizes == nullptr || handles == nullptr || RefuseLongList("CreateExtensionHandles", count))
        return;
    for (int i = 0; i < count; ++i)
    {
        ClientExtensionHandle* record = new ClientExtensionHandle();
        // Each size travels inside its record. That is why the command below holds just the count
        // and the record addresses.
        record->size = sizes[i];
        handles[i] = uint64_t(reinterpret_cast<uintptr_t>(record));
    }
    if (!m_Serializing)
    {
        // The array starts at zero, so an entry the real device does not fill gives its record a
        // real handle of 0.
        uint64_t real[kGfxMaxExtensionEntries] = {};
        m_RealDevice->CreateExtensionHandles(count, sizes, real);
        for (int i = 0; i < count; ++i)
            ClientExtensionHandleAt(handles[i])->real = real[i];
        return;
    }
    WriteCommand(kGfxCmdCreateExtensionHandles);
    Write(Stream(), int32_t(count));
    for (int i = 0; i < count; ++i)
        Write(Stream(), handles[i]);
}

void GfxDeviceClient::DestroyExtensionHandles(int count, uint64_t* handles)
{
    if (count <= 0 || handles == nullptr || RefuseLongList("DestroyExtensionHandles", count))
        return;
    if (!m_Serializing)
    {
        uint64_t real[kGfxMaxExtensionEntries] = {};
        for (int i = 0; i < count; ++i)
        {
            // The real handle must be read out before the record holding it is deleted. The device
            // then gets the whole array in one call.
            real[i] = RealExtensionHandle(handles[i]);
            delete ClientExtensionHandleAt(handles[i]);
        }
        m_RealDevice->DestroyExtensionHandles(count, real);
    }
    else
    {
        WriteCommand(kGfxCmdDestroyExtensionHandles);
        Write(Stream(), int32_t(count));
        for (int i = 0; i < count; ++i)
            Write(Stream(), handles[i]);
    }
    // Cleared last, because both branches above still read the handles from this array.
    std::fill(handles, handles + count, uint64_t(0));
}

void GfxDeviceClient::ExtensionCall173(int64_t a, int64_t b, int64_t c, int32_t d)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall173(a, b, c, d);
        return;
    }
    WriteCommand(kGfxCmdExtensionCall173);
    Write(Stream(), a);
    Write(Stream(), b);
    Write(Stream(), c);
    Write(Stream(), d);
}

void GfxDeviceClient::ExtensionCall174(int64_t a)
{
    // A zero argument is dropped in both modes, so neither the device nor the stream sees it.
    if (a == 0)
        return;
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall174(a);
        return;
    }
    WriteCommand(kGfxCmdExtensionCall174);
    Write(Stream(), a);
}

void GfxDeviceClient::ExtensionCall175(int count, const uint64_t* handles, int32_t a, int64_t dataSize,
                                       const uint8_t* data, const int32_t* p, const int32_t* q, const int32_t* r)
{
    // All three per-entry arrays are required, while data may be null and then counts as 0 bytes
    // in the stream.
    if (count <= 0 || handles == nullptr || p == nullptr || q == nullptr || r == nullptr ||
        RefuseLongList("ExtensionCall175", count))
        return;
    if (!m_Serializing)
    {
        uint64_t real[kGfxMaxExtensionEntries] = {};
        // The real device knows nothing of client records, so the handles are translated here. In
        // the stream they stay client handles, because a handle created shortly before may not
        // have its real value yet.
        for (int i = 0; i < count; ++i)
            real[i] = RealExtensionHandle(handles[i]);
        m_RealDevice->ExtensionCall175(count, real, a, dataSize, data, p, q, r);
        return;
    }
    const uint32_t bytes = ExtensionDataSize(data, dataSize);
    WriteCommand(kGfxCmdExtensionCall175);
    Write(Stream(), int32_t(count));
    Write(Stream(), a);
    // The separate arrays are interleaved by entry. For a count of 2 the stream holds handle 0,
    // p[0], q[0], r[0], then handle 1, p[1], q[1], r[1]. The data size and the data follow after
    // the last entry.
    for (int i = 0; i < count; ++i)
    {
        Write(Stream(), handles[i]);
        Write(Stream(), p[i]);
        Write(Stream(), q[i]);
        Write(Stream(), r[i]);
    }
    Write(Stream(), int64_t(bytes));
    WriteBulkData(data, bytes);
    Submit();
}

void GfxDeviceClient::ExtensionCall176(int countA, const GfxExtensionEntry* a, int countB, const int32_t* b,
                                       int countC, const GfxExtensionEntry* c, int countD,
                                       const GfxExtensionWideEntry* d)
{
    // A null list becomes empty whatever its count, so the loops below never touch a null pointer.
    // Counts of 3, -1, 0 and 5 with valid pointers become 3, 0, 0 and 5. Four empty lists are
    // still sent as a command.
    countA = a != nullptr ? std::max(countA, 0) : 0;
    countB = b != nullptr ? std::max(countB, 0) : 0;
    countC = c != nullptr ? std::max(countC, 0) : 0;
    countD = d != nullptr ? std::max(countD, 0) : 0;
    // Checking the longest list covers all four, and the check comes before any write, so a
    // refused call leaves no partial command in the stream.
    if (RefuseLongList("ExtensionCall176", std::max(std::max(countA, countB), std::max(countC, countD))))
        return;
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall176(countA, a, countB, b, countC, c, countD, d);
        return;
    }
    WriteCommand(kGfxCmdExtensionCall176);
    // Each list is preceded by its own count, and an empty one is just a 0. The entries are
    // written field by field, so padding inside the structs does not become part of the stream.
    Write(Stream(), int32_t(countA));
    for (int i = 0; i < countA; ++i)
    {
        Write(Stream(), a[i].value);
        Write(Stream(), a[i].extra);
    }
    Write(Stream(), int32_t(countB));
    for (int i = 0; i < countB; ++i)
        Write(Stream(), b[i]);
    Write(Stream(), int32_t(countC));
    for (int i = 0; i < countC; ++i)
    {
        Write(Stream(), c[i].value);
        Write(Stream(), c[i].extra);
    }
    Write(Stream(), int32_t(countD));
    for (int i = 0; i < countD; ++i)
    {
        Write(Stream(), d[i].first);
        Write(Stream(), d[i].second);
        Write(Stream(), d[i].extra);
    }
    Submit();
}

void GfxDeviceClient::ExtensionCall177(uint64_t handle, int32_t a, int32_t b, int32_t c)
{
    // A zero handle is ignored in both modes. Otherwise the client handle is translated for a
    // direct call and written untranslated to the stream.
    if (handle == 0)
        return;
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall177(RealExtensionHandle(handle), a, b, c);
        return;
    }
    WriteCommand(kGfxCmdExtensionCall177);
    Write(Stream(), handle);
    Write(Stream(), a);
    Write(Stream(), b);
    Write(Stream(), c);
}

void GfxDeviceClient::ExtensionCall178(int32_t a, int32_t b, int32_t c)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall178(a, b, c);
        return;
    }
    WriteCommand(kGfxCmdExtensionCall178);
    Write(Stream(), a);
    Write(Stream(), b);
    Write(Stream(), c);
}

void GfxDeviceClient::ExtensionCall179(int32_t a, int64_t b, int32_t c)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall179(a, b, c);
        return;
    }
    WriteCommand(kGfxCmdExtensionCall179);
    Write(Stream(), a);
    Write(Stream(), b);
    Write(Stream(), c);
}

// The result is true in both modes and says only that the call was handed on. The real device's
// own result is not looked at, and while serialising the command may not have run yet when this
// returns.
bool GfxDeviceClient::ExtensionCall182(int32_t count)
{
    if (!m_Serializing)
    {
        m_RealDevice->ExtensionCall182(count);
        return true;
    }
    WriteCommand(kGfxCmdExtensionCall182);
    Write(Stream(), count);
    Submit();
    return true;
}
