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

// The extension commands: each handler reads its payload and makes the call on the real device;
// a list longer than the client sends is still read whole, then refused.
struct ExtensionCommandReplay
{
    GfxDeviceWorker& worker;
    CommandRingBuffer& stream;
    GfxDevice& device;
    int32_t command;

    // True (after saying so) for a list the client refuses beyond kGfxMaxExtensionEntries.
    bool SkipLongList(int32_t count) const
    {
        if (count <= kGfxMaxExtensionEntries)
            return false;
        ErrorString(FormatString("Gfx command %d: %d entries skipped (at most %d)", command, count,
                                 int(kGfxMaxExtensionEntries)));
        return true;
    }

    // A count and that many handle addresses (the first kGfxMaxExtensionEntries kept); -1 when skipped.
    int32_t ReadHandleList(uint64_t* addresses)
    {
        const int32_t count = Read<int32_t>(stream);
        ReadExtensionList(count, addresses, [&] { return Read<uint64_t>(stream); });
        stream.ReadReleaseData();
        return SkipLongList(count) ? -1 : count;
    }

    void Call143()
    {
        device.ExtensionCall143(Read<int64_t>(stream));
        worker.SignalClient();
    }

    void Call163()
    {
        const int64_t id = Read<int64_t>(stream);
        const int64_t size = Read<int64_t>(stream);
        const uint8_t* data = worker.ReadOptionalBulkData(uint32_t(size));
        device.ExtensionCall163(id, data, size);
        stream.ReadReleaseData();
    }

    void Call164()
    {
        const int64_t a = Read<int64_t>(stream);
        const int64_t c = Read<int64_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        device.ExtensionCall164(a, b, c);
        stream.ReadReleaseData();
        worker.SignalClient();
    }

    void Call165()
    {
        const int64_t a = Read<int64_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        device.ExtensionCall165(a, b, Read<int32_t>(stream));
    }

    // Calls 166 and 167 take the same payload.
    void Call166Or167(void (GfxDevice::*call)(int32_t, int64_t))
    {
        const int32_t a = Read<int32_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        (device.*call)(a, b);
    }

    void CreateHandle()
    {
        ClientExtensionHandle* handle = ReadPointer<ClientExtensionHandle>(stream);
        const int64_t size = Read<int64_t>(stream);
        const uint8_t* data = worker.ReadOptionalBulkData(uint32_t(size));
        handle->real = device.CreateExtensionHandle(data, size);
        stream.ReadReleaseData();
    }

    void DestroyHandle()
    {
        ClientExtensionHandle* handle = ReadPointer<ClientExtensionHandle>(stream);
        device.DestroyExtensionHandle(handle->real);
        delete handle;
    }

    void CreateHandles()
    {
        uint64_t addresses[kGfxMaxExtensionEntries] = {};
        const int32_t count = ReadHandleList(addresses);
        if (count < 0)
            return;
        int32_t sizes[kGfxMaxExtensionEntries] = {};
        for (int32_t i = 0; i < count; ++i)
            sizes[i] = ClientExtensionHandleAt(addresses[i])->size;
        uint64_t results[kGfxMaxExtensionEntries] = {};
        device.CreateExtensionHandles(count, sizes, results);
        for (int32_t i = 0; i < count; ++i)
            ClientExtensionHandleAt(addresses[i])->real = results[i];
    }

    void DestroyHandles()
    {
        uint64_t addresses[kGfxMaxExtensionEntries] = {};
        const int32_t count = ReadHandleList(addresses);
        if (count < 0)
            return;
        uint64_t values[kGfxMaxExtensionEntries] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            values[i] = RealExtensionHandle(addresses[i]);
            delete ClientExtensionHandleAt(addresses[i]);
        }
        device.DestroyExtensionHandles(count, values);
    }

    void Call173()
    {
        const int64_t a = Read<int64_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        const int64_t c = Read<int64_t>(stream);
        device.ExtensionCall173(a, b, c, Read<int32_t>(stream));
    }

    void Call175()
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
        const uint8_t* data = worker.ReadOptionalBulkData(uint32_t(dataSize));
        if (!SkipLongList(count))
            device.ExtensionCall175(count, values, a, dataSize, data, p, q, r);
        stream.ReadReleaseData();
    }

    GfxExtensionEntry ReadEntry()
    {
        GfxExtensionEntry entry;
        entry.value = Read<int64_t>(stream);
        entry.extra = Read<int32_t>(stream);
        return entry;
    }

    GfxExtensionWideEntry ReadWideEntry()
    {
        GfxExtensionWideEntry entry;
        entry.first = Read<int64_t>(stream);
        entry.second = Read<int64_t>(stream);
        entry.extra = Read<int32_t>(stream);
        return entry;
    }

    void Call176()
    {
        GfxExtensionEntry a[kGfxMaxExtensionEntries];
        int32_t b[kGfxMaxExtensionEntries] = {};
        GfxExtensionEntry c[kGfxMaxExtensionEntries];
        GfxExtensionWideEntry d[kGfxMaxExtensionEntries];
        const int32_t countA = Read<int32_t>(stream);
        ReadExtensionList(countA, a, [&] { return ReadEntry(); });
        const int32_t countB = Read<int32_t>(stream);
        ReadExtensionList(countB, b, [&] { return Read<int32_t>(stream); });
        const int32_t countC = Read<int32_t>(stream);
        ReadExtensionList(countC, c, [&] { return ReadEntry(); });
        const int32_t countD = Read<int32_t>(stream);
        ReadExtensionList(countD, d, [&] { return ReadWideEntry(); });
        stream.ReadReleaseData();
        if (!SkipLongList(std::max(std::max(countA, countB), std::max(countC, countD))))
            device.ExtensionCall176(countA, a, countB, b, countC, c, countD, d);
    }

    void Call177()
    {
        const uint64_t handle = Read<uint64_t>(stream);
        const int32_t a = Read<int32_t>(stream);
        const int32_t b = Read<int32_t>(stream);
        device.ExtensionCall177(RealExtensionHandle(handle), a, b, Read<int32_t>(stream));
    }

    void Call178()
    {
        const int32_t a = Read<int32_t>(stream);
        const int32_t b = Read<int32_t>(stream);
        device.ExtensionCall178(a, b, Read<int32_t>(stream));
    }

    void Call179()
    {
        const int32_t a = Read<int32_t>(stream);
        const int64_t b = Read<int64_t>(stream);
        device.ExtensionCall179(a, b, Read<int32_t>(stream));
    }
};

void GfxDeviceWorker::ExecuteExtensionCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    ExtensionCommandReplay replay{*this, stream, device, command};
    handled = true;
    switch (command)
    {
    case kGfxCmdExtensionCall143: replay.Call143(); break;
    case kGfxCmdExtensionCall163: replay.Call163(); break;
    case kGfxCmdExtensionCall164: replay.Call164(); break;
    case kGfxCmdExtensionCall165: replay.Call165(); break;
    case kGfxCmdExtensionCall166: replay.Call166Or167(&GfxDevice::ExtensionCall166); break;
    case kGfxCmdExtensionCall167: replay.Call166Or167(&GfxDevice::ExtensionCall167); break;
    case kGfxCmdExtensionCall168: device.ExtensionCall168(); break;
    case kGfxCmdCreateExtensionHandle: replay.CreateHandle(); break;
    case kGfxCmdDestroyExtensionHandle: replay.DestroyHandle(); break;
    case kGfxCmdCreateExtensionHandles: replay.CreateHandles(); break;
    case kGfxCmdDestroyExtensionHandles: replay.DestroyHandles(); break;
    case kGfxCmdExtensionCall173: replay.Call173(); break;
    case kGfxCmdExtensionCall174: device.ExtensionCall174(Read<int64_t>(stream)); break;
    case kGfxCmdExtensionCall175: replay.Call175(); break;
    case kGfxCmdExtensionCall176: replay.Call176(); break;
    case kGfxCmdExtensionCall177: replay.Call177(); break;
    case kGfxCmdExtensionCall178: replay.Call178(); break;
    case kGfxCmdExtensionCall179: replay.Call179(); break;
    case kGfxCmdExtensionCall182: device.ExtensionCall182(Read<int32_t>(stream)); break;
    default: handled = false; break;
    }
}
