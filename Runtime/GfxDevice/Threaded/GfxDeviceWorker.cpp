/*
 * Replays a stream of graphics commands on the real device, either on a render thread of its own
 * or on whichever thread is waiting for a result. RunCommand reads an identifier from the current
 * stream and offers it to the command groups in turn until one handles it; that group then reads
 * the payload that follows. The current stream is the main one at call depth 0 and a display
 * list's own stream above that, so entering or leaving a list only changes where the next read
 * goes. A device must be in place through Startup or AdoptRealDevice before commands run, because
 * the handlers use it unchecked. An identifier that no group handles breaks the stream, which ends
 * the loops and wakes the waiters.
 */
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/StreamReadback.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/VBO.h"

using namespace gfxstream;

namespace
{
// Null until SetRealGfxDeviceFactory is called; Startup then returns null, so the factory has to
// be set first.
RealGfxDeviceFactory g_RealFactory = nullptr;
}

void SetRealGfxDeviceFactory(RealGfxDeviceFactory factory) { g_RealFactory = factory; }
RealGfxDeviceFactory GetRealGfxDeviceFactory() { return g_RealFactory; }

GfxDeviceWorker::GfxDeviceWorker(int maximumCallDepth, CommandRingBuffer* mainStream)
    : m_MaximumCallDepth(maximumCallDepth), m_MainStream(mainStream)
{
    m_FrameSemaphore.Create();
    m_ClientSignal.Create();
    for (int i = 0; i < maximumCallDepth; ++i)
        m_PlaybackStreams.push_back(new CommandRingBuffer());
    // One slot and one playback stream per nesting level, both indexed by the depth before the
    // call: the list called from the main stream uses index 0, a list called from inside it index
    // 1.
    m_CallStack.assign(size_t(maximumCallDepth), nullptr);
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        // The client sent the quit command and waited for its answer; a broken stream ends the loop too.
        m_Thread->WaitForExit(true);
        delete m_Thread;
        m_Thread = nullptr;
    }
    // A pass left open holds mapped buffers of the real device.
    EndSkinningPass();
    // An adopted device does not set m_OwnsRealDevice, so it is left to whoever handed it over.
    if (m_RealDevice != nullptr && m_OwnsRealDevice)
    {
        m_RealDevice->AcquireThreadOwnership();
        // Startup also registered the device globally. If it is still the registered one it goes
        // through the global destroy, otherwise it is deleted directly, so only one of the two
        // runs.
        if (GetRealGfxDevice() == m_RealDevice)
            DestroyRealGfxDevice();
        else
            DeleteObject(m_RealDevice, kMemGfxDevice);
    }
    // Slots are still filled when playback stopped inside a list, for instance on a broken stream.
    // EndList clears a slot before it releases the list, so no reference is dropped twice here.
    for (ThreadedDisplayList* list : m_CallStack)
        if (list != nullptr)
            list->Release();
    for (CommandRingBuffer* stream : m_PlaybackStreams)
        delete stream;
    m_FrameSemaphore.Destroy();
    m_ClientSignal.Destroy();
}

GfxDevice* GfxDeviceWorker::Startup(int renderer, bool threaded, bool)
{
    GfxDevice* device = g_RealFactory != nullptr ? g_RealFactory(renderer) : nullptr;
    if (device == nullptr)
        return nullptr;
    m_RealDevice = device;
    m_OwnsRealDevice = true;
    SetRealGfxDevice(device);
    if (!threaded)
        return device;
    // m_Thread is set before Run because the new thread tests it in SignalClient and
    // PostFrameSemaphore to choose between semaphore and counter. The creating thread also gives
    // up the device before Run, since RunThread begins by acquiring it.
    m_Thread = new Thread();
    m_Thread->SetName("ZelvoGfxDeviceWorker");
    device->ReleaseThreadOwnership();
    m_Thread->Run(&GfxDeviceWorker::RunThread, this);
    m_Thread->SetPriority(kNormalPriority);
    // For this renderer the frame semaphore starts with one count, so the first
    // WaitForFrameSemaphore returns before any frame has been presented.
    if (renderer == 2)
        PostFrameSemaphore();
    return device;
}

void* GfxDeviceWorker::RunThread(void* argument)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(argument);
    // The system keeps 15 characters of a thread's name.
    pthread_setname_np(pthread_self(), std::string("ZelvoGfxDeviceWorker").substr(0, 15).c_str());
    worker.m_RealDevice->AcquireThreadOwnership();
    SetGfxDeviceOwnerThread();
    // Both flags are tested between commands, so the quit command finishes, answer included,
    // before the thread leaves.
    while (!worker.HasQuit() && !worker.IsStreamBroken())
        worker.RunCommand();
    return nullptr;
}

CommandRingBuffer& GfxDeviceWorker::CurrentStream()
{
    return m_CallDepth > 0 ? *m_PlaybackStreams[size_t(m_CallDepth - 1)] : *m_MainStream;
}

// Returns size bytes of payload, either collected in the bulk buffer or in place in the stream.
// The choice depends on the stream's buffer size, the data size and whether a list is playing, and
// has to match the form that was written, or later reads land on the wrong bytes. Use the result
// before the next bulk read: that one may overwrite or replace the bulk buffer, or release the
// stream space.
const uint8_t* GfxDeviceWorker::ReadBulkData(uint32_t size)
{
    CommandRingBuffer& stream = CurrentStream();
    if (UsesStreamingForm(stream.GetBufferSize(), size, m_CallDepth > 0))
    {
        uint8_t* bulk = BulkBufferOf(size);
        ReadStreamed(stream, bulk, size);
        return bulk;
    }
    // Hands back the space read so far before a block that may need much of the buffer.
    stream.ReadReleaseData();
    // Inline data takes up whole 4-byte units, and the padding must be consumed too: a size of 5
    // reads 8 bytes, a size of 8 reads 8.
    const uint32_t rounded = (size + 3u) & ~3u;
    if (rounded == 0)
        return nullptr;
    return static_cast<const uint8_t*>(stream.ReadValue(rounded, 4));
}

const uint8_t* GfxDeviceWorker::ReadTextureData(uint32_t size)
{
    CommandRingBuffer& stream = CurrentStream();
    // The choice is kept in a member because AnswerTextureData needs it after the device call.
    // Each ReadTextureData is to be followed by AnswerTextureData, or a writer that passed its
    // address keeps waiting.
    m_TextureDataByAddress = PassesTextureDataByAddress(stream, size, m_CallDepth > 0);
    if (m_TextureDataByAddress)
        return ReadPointer<const uint8_t>(stream);
    return ReadBulkData(size);
}

void GfxDeviceWorker::AnswerTextureData()
{
    if (!m_TextureDataByAddress)
        return;
    // Cleared before signalling, so a second call cannot send an answer nobody asked for.
    m_TextureDataByAddress = false;
    SignalClient();
}

uint8_t* GfxDeviceWorker::BulkBufferOf(uint32_t size)
{
    if (m_BulkBufferSize < size)
    {
        // The old block is freed before the new one is allocated, so the two never take up memory
        // together. The buffer only grows: requests for 100, 40 and 200 bytes allocate, reuse and
        // allocate again.
        m_BulkBuffer.reset();
        m_BulkBuffer = std::make_unique_for_overwrite<uint8_t[]>(size);
        m_BulkBufferSize = size;
    }
    return m_BulkBuffer.get();
}

void GfxDeviceWorker::SignalClient()
{
    if (m_Thread == nullptr)
        m_UnthreadedSignals.fetch_add(1, std::memory_order_release);
    else
        m_ClientSignal.Signal();
}

// Consumes exactly one answer. Calls must pair with commands that signal, or a later wait would
// take an answer meant for another command.
bool GfxDeviceWorker::WaitForSignal()
{
    if (IsStreamBroken())
    {
        ErrorString("The render thread stopped: no answer will come");
        return false;
    }
    if (m_Thread == nullptr)
    {
        // No render thread: the caller's thread plays the stream up to the answer.
        while (m_UnthreadedSignals.load(std::memory_order_acquire) == 0)
            if (!RunCommand())
                return false;
        // One command may leave more than one signal pending, so the count is lowered by one and
        // not reset.
        m_UnthreadedSignals.fetch_sub(1, std::memory_order_acq_rel);
        return true;
    }
    // BreakStream signals as well, so waking up is not proof of an answer; the flag is tested
    // again.
    return m_ClientSignal.WaitForSignal() && !IsStreamBroken();
}

void GfxDeviceWorker::PostFrameSemaphore()
{
    if (m_Thread == nullptr)
        m_UnthreadedFrames.fetch_add(1, std::memory_order_release);
    else
        m_FrameSemaphore.Signal();
}

void GfxDeviceWorker::WaitForFrameSemaphore()
{
    if (IsStreamBroken())
        return;
    if (m_Thread == nullptr)
    {
        // Commands are played until one posts a frame, which PresentFrame does when its payload
        // asks for it. A stream that breaks on the way ends the wait without taking a count.
        while (m_UnthreadedFrames.load(std::memory_order_acquire) == 0)
            if (!RunCommand())
                return;
        m_UnthreadedFrames.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    m_FrameSemaphore.WaitForSignal();
}

void GfxDeviceWorker::WaitOnCPUFence(uint32_t fence)
{
    // The signed difference keeps the order right when the counter wraps. Fence 2 against counter
    // 0xFFFFFFFF gives 3, so it waits; fence 5 against counter 7 gives -2, so it is already
    // passed. This holds while the two are less than 2^31 apart.
    while (int32_t(fence - GetCPUFenceCounter()) > 0 && !IsStreamBroken())
    {
        if (m_Thread == nullptr)
        {
            if (!RunCommand())
                return;
            continue;
        }
        // No semaphore is posted for fences, so the threaded wait polls the counter with short
        // sleeps.
        Thread::Sleep(0.001);
    }
}

void GfxDeviceWorker::GetFrameStats(GfxDeviceStats& out)
{
    // The render thread replaces m_Stats under the same lock in SynchronizeStats, so the copy
    // never mixes two snapshots. The numbers are as old as the last such command.
    Mutex::AutoLock lock(m_StatsLock);
    out.CopyCountersFrom(m_Stats);
}

void GfxDeviceWorker::BreakStream(int32_t command)
{
    ErrorString(FormatString("Gfx command not handled: %d (Last command: %d)", command, m_LastCommand));
    // Stored before the signals below, so a woken waiter that tests the flag finds it set.
    m_Broken.store(true, std::memory_order_release);
    // Whoever waits for an answer is woken and sees the broken stream.
    if (m_Thread != nullptr)
    {
        m_ClientSignal.Signal();
        m_FrameSemaphore.Signal();
    }
}

bool GfxDeviceWorker::RunCommand()
{
    if (IsStreamBroken())
        return false;
    // The stream is looked up anew for each command, since the one before may have entered or left
    // a display list.
    const int32_t command = Read<int32_t>(CurrentStream());
    ExecuteCommand(command);
    // A command that breaks the stream is not recorded, so the error message names the last one
    // that completed.
    if (!IsStreamBroken())
        m_LastCommand = command;
    return !IsStreamBroken();
}

void GfxDeviceWorker::ExecuteCommand(int32_t command)
{
    bool handled = false;
    ExecuteStateCommand(command, handled);
    if (!handled)
        ExecuteTextureCommand(command, handled);
    if (!handled)
        ExecuteSurfaceCommand(command, handled);
    if (!handled)
        ExecuteBufferCommand(command, handled);
    if (!handled)
        ExecuteFrameCommand(command, handled);
    if (!handled)
        ExecuteBatchingCommand(command, handled);
    if (!handled)
        ExecuteBatchDrawCommand(command, handled);
    if (!handled)
        ExecuteExtensionCommand(command, handled);
    // The payload's length is known only to a handler. An unknown identifier can't be skipped, and
    // reading on would take payload bytes for commands.
    if (!handled)
        BreakStream(command);
}

// The frame, immediate-mode, statistics, thread and display list commands: each handler reads its
// payload and makes the call on the real device or on the worker.
struct FrameCommandReplay
{
    GfxDeviceWorker& worker;
    CommandRingBuffer& stream;
    GfxDevice& device;

    void PresentFrame()
    {
        const GfxCmdPresent value = Read<GfxCmdPresent>(stream);
        device.PresentFrame();
        // Counted before the client is woken, so it sees the frame it waited for.
        worker.m_LastPresentedFrame.store(value.presentCount, std::memory_order_release);
        // Only the lowest bit asks for the semaphore; other bits in the field do not cause a post.
        if (value.signalFrame & 1)
            worker.PostFrameSemaphore();
        stream.ReadReleaseData();
    }

    void FinishRendering()
    {
        device.FinishRendering();
        stream.ReadReleaseData();
        worker.SignalClient();
    }

    void HandleInvalidState()
    {
        // The payload is the address of the caller's bool. It is written before the signal, and
        // the caller has to keep it alive until its wait returns.
        bool* result = ReadPointer<bool>(stream);
        *result = device.HandleInvalidState();
        worker.SignalClient();
    }

    void ReadCapabilities()
    {
        uint32_t size = 0;
        const uint8_t* values = CapabilityValueBytes(GetDeviceCaps(), size);
        AnswerReadback(stream, values, size);
    }

    void InsertCPUFence()
    {
        stream.ReadReleaseData();
        // Commands are replayed in order, so once the counter reaches a fence, everything written
        // before that fence has been executed.
        worker.m_CPUFence.fetch_add(1, std::memory_order_acq_rel);
    }

    // A vertex, a normal or all units' texture coordinates: three floats.
    void ImmediateVector(void (GfxDevice::*call)(float, float, float))
    {
        // v points into the stream, so the space is released only after the device has used the
        // values; released earlier, the writer could overwrite them during the call.
        const float* v = static_cast<const float*>(stream.ReadValue(12, 4));
        (device.*call)(v[0], v[1], v[2]);
        stream.ReadReleaseData();
    }

    void ImmediateColor()
    {
        const float* v = static_cast<const float*>(stream.ReadValue(16, 4));
        device.ImmediateColor(v[0], v[1], v[2], v[3]);
        stream.ReadReleaseData();
    }

    void ImmediateTexCoord()
    {
        const int32_t unit = Read<int32_t>(stream);
        const float* v = static_cast<const float*>(stream.ReadValue(12, 4));
        device.ImmediateTexCoord(unit, v[0], v[1], v[2]);
        stream.ReadReleaseData();
    }

    void ImmediateEnd()
    {
        device.ImmediateEnd();
        stream.ReadReleaseData();
    }

    void SynchronizeStats()
    {
        Mutex::AutoLock lock(worker.m_StatsLock);
        worker.m_Stats = device.GetFrameStats();
    }

    void Quit()
    {
        worker.m_Quit.store(true, std::memory_order_release);
        worker.SignalClient();
    }

    void PauseRenderThread()
    {
        // Ownership is given up before the answer, so the client can take the device as soon as it
        // wakes. The render thread itself goes on reading commands, and the resume command takes
        // the device back before it answers.
        device.ReleaseThreadOwnership();
        worker.SignalClient();
    }

    void ResumeRenderThread()
    {
        device.AcquireThreadOwnership();
        worker.SignalClient();
    }

    void CallDisplayList()
    {
        // The patch values follow the list even when the call is refused, so read them first.
        ThreadedDisplayList* list = ReadPointer<ThreadedDisplayList>(stream);
        if (list != nullptr)
        {
            list->ReadPatchValues(stream);
            // A call inside a list plays each time that list does: its end drops a reference
            // taken here, not the one the calling list holds.
            if (worker.m_CallDepth > 0)
                list->AddRef();
        }
        // The values are in the list now: the writer may reuse their space while it plays.
        stream.ReadReleaseData();
        // Only enters the list: its commands are played by the RunCommand calls that follow, and
        // its end command returns to this stream.
        worker.CallList(list);
    }
};

void GfxDeviceWorker::ExecuteFrameCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    FrameCommandReplay replay{*this, stream, device};
    // Assumed handled, and withdrawn in the default case, so a new case needs no flag of its own.
    handled = true;
    switch (command)
    {
    case kGfxCmdBeginFrame: device.BeginFrame(); break;
    case kGfxCmdEndFrame: device.EndFrame(); break;
    case kGfxCmdPresentFrame: replay.PresentFrame(); break;
    case kGfxCmdFinishRendering: replay.FinishRendering(); break;
    case kGfxCmdHandleInvalidState: replay.HandleInvalidState(); break;
    case kGfxCmdReadCapabilities: replay.ReadCapabilities(); break;
    case kGfxCmdInsertCPUFence: replay.InsertCPUFence(); break;
    case kGfxCmdImmediateVertex: replay.ImmediateVector(&GfxDevice::ImmediateVertex); break;
    case kGfxCmdImmediateNormal: replay.ImmediateVector(&GfxDevice::ImmediateNormal); break;
    case kGfxCmdImmediateTexCoordAll: replay.ImmediateVector(&GfxDevice::ImmediateTexCoordAll); break;
    case kGfxCmdImmediateColor: replay.ImmediateColor(); break;
    case kGfxCmdImmediateTexCoord: replay.ImmediateTexCoord(); break;
    case kGfxCmdImmediateBegin: device.ImmediateBegin(Read<int32_t>(stream)); break;
    case kGfxCmdImmediateEnd: replay.ImmediateEnd(); break;
    case kGfxCmdResetFrameStats: device.ResetFrameStats(); break;
    case kGfxCmdBeginFrameStats: device.BeginFrameTiming(); break;
    case kGfxCmdEndFrameStats: device.EndFrameTiming(); break;
    case kGfxCmdSaveStats: device.SaveFrameStats(); break;
    case kGfxCmdRestoreStats: device.RestoreFrameStats(); break;
    case kGfxCmdSynchronizeStats: replay.SynchronizeStats(); break;
    case kGfxCmdIssuePluginEvent: device.IssuePluginRenderEvent(Read<int32_t>(stream)); break;
    case kGfxCmdQuit: replay.Quit(); break;
    case kGfxCmdPauseRenderThread: replay.PauseRenderThread(); break;
    case kGfxCmdResumeRenderThread: replay.ResumeRenderThread(); break;
    case kGfxCmdCallDisplayList: replay.CallDisplayList(); break;
    case kGfxCmdEndDisplayList: EndList(); break;
    default: handled = false; break;
    }
}

// Takes over one reference to the list. It is dropped here if the call is refused, otherwise by
// EndList or, if playback never gets that far, by the destructor.
void GfxDeviceWorker::CallList(ThreadedDisplayList* list)
{
    if (list == nullptr)
        return;
    // With a maximum of 2, calls at depths 0 and 1 are entered and one at depth 2 is skipped; the
    // calling stream then simply continues with its next command.
    if (m_CallDepth >= m_MaximumCallDepth)
    {
        ErrorString(FormatString("Display list calls nest deeper than %d: call skipped", m_MaximumCallDepth));
        list->Release();
        return;
    }
    m_CallStack[size_t(m_CallDepth)] = list;
    m_PlaybackStreams[size_t(m_CallDepth)]->CreateReadOnly(list->GetData(), list->GetSize());
    // Raised last: from here CurrentStream returns the stream just set up, at index depth - 1.
    ++m_CallDepth;
}

void GfxDeviceWorker::EndList()
{
    // An end command outside any list is ignored, which keeps the depth from going negative.
    if (m_CallDepth <= 0)
        return;
    --m_CallDepth;
    ThreadedDisplayList* list = m_CallStack[size_t(m_CallDepth)];
    m_CallStack[size_t(m_CallDepth)] = nullptr;
    if (list != nullptr)
        list->Release();
}

void GfxDeviceWorker::CallDisplayList(ThreadedDisplayList* list)
{
    if (list == nullptr)
        return;
    // CallList uses up a reference, so one is added here and the caller keeps its own.
    list->AddRef();
    const int start = m_CallDepth;
    CallList(list);
    // An unchanged depth means the call was refused; CallList has already released the added
    // reference.
    if (m_CallDepth == start)
        return;
    // Runs until the depth is back where it began, so nested lists are played too: from 0 it may
    // go 1, 2, 1, 0. A broken stream also ends the loop, leaving the unfinished lists on the call
    // stack.
    while (m_CallDepth > start && RunCommand())
    {
    }
}
