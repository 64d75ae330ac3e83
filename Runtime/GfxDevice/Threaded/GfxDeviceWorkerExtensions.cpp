// The worker's side of the extension calls: handles in the stream are the
// client's records, whose first 8 bytes hold the real device's handle.

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

using namespace gfxstream;

namespace
{
// Reads count entries of a list; keeps the first kGfxMaxExtensionEntries.
template <class Entry, class ReadEntry>
void ReadExtensionList(int32_t count, Entry* kept, ReadEntry readEntry)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const Entry entry = readEntry();
        if (i < kGfxMaxExtensionEntries)
            kept[i] = entry;
    }
}
}

int32_t GfxDeviceWorker::ReadHandleList(int32_t command, uint64_t* addresses)
{
    CommandRingBuffer& stream = CurrentStream();
    const int32_t count = Read<int32_t>(stream);
    ReadExtensionList(count, addresses, [&] { return Read<uint64_t>(stream); });
    stream.ReadReleaseData();
    return SkipLongList(command, count) ? -1 : count;
}

bool GfxDeviceWorker::SkipLongList(int32_t command, int32_t count)
{
    if (count <= kGfxMaxExtensionEntries)
        return false;
    ErrorString(FormatString("Gfx command %d: %d entries skipped (at most %d)", command, count,
                             int(kGfxMaxExtensionEntries)));
    return true;
}

void GfxDeviceWorker::ExecuteExtensionCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdExtensionCall143:
        device.ExtensionCall143(Read<int64_t>(stream));
        SignalClient();
        break;
    case kGfxCmdExtensionCall163:
    {
        const int64_t id = Read<int64_t>(stream);
        const int64_t size = Read<int64_t>(stream);
        const uint8_t* data = ReadOptionalBulkData(uint32_t(size));
        device.ExtensionCall163(id, data, size);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdExtensionCall164:
    {
        const int64_t a = Read<int64_t>(stream);
        const int64_t c = Read<int64_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        device.ExtensionCall164(a, b, c);
        stream.ReadReleaseData();
        SignalClient();
        break;
    }
    case kGfxCmdExtensionCall165:
    {
        const int64_t a = Read<int64_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        device.ExtensionCall165(a, b, Read<int32_t>(stream));
        break;
    }
    case kGfxCmdExtensionCall166:
    case kGfxCmdExtensionCall167:
    {
        const int32_t a = Read<int32_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        if (command == kGfxCmdExtensionCall166)
            device.ExtensionCall166(a, b);
        else
            device.ExtensionCall167(a, b);
        break;
    }
    case kGfxCmdExtensionCall168: device.ExtensionCall168(); break;
    case kGfxCmdCreateExtensionHandle:
    {
        ClientExtensionHandle* handle = ReadPointer<ClientExtensionHandle>(stream);
        const int64_t size = Read<int64_t>(stream);
        const uint8_t* data = ReadOptionalBulkData(uint32_t(size));
        handle->real = device.CreateExtensionHandle(data, size);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdDestroyExtensionHandle:
    {
        ClientExtensionHandle* handle = ReadPointer<ClientExtensionHandle>(stream);
        device.DestroyExtensionHandle(handle->real);
        delete handle;
        break;
    }
    case kGfxCmdCreateExtensionHandles:
    {
        uint64_t addresses[kGfxMaxExtensionEntries] = {};
        const int32_t count = ReadHandleList(command, addresses);
        if (count < 0)
            break;
        int32_t sizes[kGfxMaxExtensionEntries] = {};
        for (int32_t i = 0; i < count; ++i)
            sizes[i] = ClientExtensionHandleAt(addresses[i])->size;
        uint64_t results[kGfxMaxExtensionEntries] = {};
        device.CreateExtensionHandles(count, sizes, results);
        for (int32_t i = 0; i < count; ++i)
            ClientExtensionHandleAt(addresses[i])->real = results[i];
        break;
    }
    case kGfxCmdDestroyExtensionHandles:
    {
        uint64_t addresses[kGfxMaxExtensionEntries] = {};
        const int32_t count = ReadHandleList(command, addresses);
        if (count < 0)
            break;
        uint64_t values[kGfxMaxExtensionEntries] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            values[i] = RealExtensionHandle(addresses[i]);
            delete ClientExtensionHandleAt(addresses[i]);
        }
        device.DestroyExtensionHandles(count, values);
        break;
    }
    case kGfxCmdExtensionCall173:
    {
        const int64_t a = Read<int64_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        const int64_t c = Read<int64_t>(stream);
        device.ExtensionCall173(a, b, c, Read<int32_t>(stream));
        break;
    }
    case kGfxCmdExtensionCall174: device.ExtensionCall174(Read<int64_t>(stream)); break;
    case kGfxCmdExtensionCall175:
    {
        const int32_t count = Read<int32_t>(stream);
        const int32_t a = Read<int32_t>(stream);
        uint64_t values[kGfxMaxExtensionEntries] = {};
        int32_t p[kGfxMaxExtensionEntries] = {};
        int32_t q[kGfxMaxExtensionEntries] = {};
        int32_t r[kGfxMaxExtensionEntries] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            const uint64_t handle = Read<uint64_t>(stream);
            const int32_t pi = Read<int32_t>(stream);
            const int32_t qi = Read<int32_t>(stream);
            const int32_t ri = Read<int32_t>(stream);
            if (i >= kGfxMaxExtensionEntries)
                continue;
            values[i] = RealExtensionHandle(handle);
            p[i] = pi;
            q[i] = qi;
            r[i] = ri;
        }
        const int64_t dataSize = Read<int64_t>(stream);
        const uint8_t* data = ReadOptionalBulkData(uint32_t(dataSize));
        if (!SkipLongList(command, count))
            device.ExtensionCall175(count, values, a, dataSize, data, p, q, r);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdExtensionCall176:
    {
        GfxExtensionEntry a[kGfxMaxExtensionEntries];
        int32_t b[kGfxMaxExtensionEntries] = {};
        GfxExtensionEntry c[kGfxMaxExtensionEntries];
        GfxExtensionWideEntry d[kGfxMaxExtensionEntries];
        auto readEntry = [&] {
            GfxExtensionEntry entry;
            entry.value = Read<int64_t>(stream);
            entry.extra = Read<int32_t>(stream);
            return entry;
        };
        const int32_t countA = Read<int32_t>(stream);
        ReadExtensionList(countA, a, readEntry);
        const int32_t countB = Read<int32_t>(stream);
        ReadExtensionList(countB, b, [&] { return Read<int32_t>(stream); });
        const int32_t countC = Read<int32_t>(stream);
        ReadExtensionList(countC, c, readEntry);
        const int32_t countD = Read<int32_t>(stream);
        ReadExtensionList(countD, d, [&] {
            GfxExtensionWideEntry entry;
            entry.first = Read<int64_t>(stream);
            entry.second = Read<int64_t>(stream);
            entry.extra = Read<int32_t>(stream);
            return entry;
        });
        stream.ReadReleaseData();
        if (!SkipLongList(command, std::max(std::max(countA, countB), std::max(countC, countD))))
            device.ExtensionCall176(countA, a, countB, b, countC, c, countD, d);
        break;
    }
    case kGfxCmdExtensionCall177:
    {
        const uint64_t handle = Read<uint64_t>(stream);
        const int32_t a = Read<int32_t>(stream);
        const int32_t b = Read<int32_t>(stream);
        device.ExtensionCall177(RealExtensionHandle(handle), a, b, Read<int32_t>(stream));
        break;
    }
    case kGfxCmdExtensionCall178:
    {
        const int32_t a = Read<int32_t>(stream);
        const int32_t b = Read<int32_t>(stream);
        device.ExtensionCall178(a, b, Read<int32_t>(stream));
        break;
    }
    case kGfxCmdExtensionCall179:
    {
        const int32_t a = Read<int32_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        device.ExtensionCall179(a, b, Read<int32_t>(stream));
        break;
    }
    case kGfxCmdExtensionCall182: device.ExtensionCall182(Read<int32_t>(stream)); break;
    default: handled = false; break;
    }
}
