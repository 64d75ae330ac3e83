/*
 * Stands in for the real graphics device: a call either goes straight to that device or is written
 * as a command for the worker to run. m_Serializing makes that choice, and m_CurrentStream says
 * whether commands go to the main ring or into a display list being recorded. The client keeps its
 * own copies of state such as fog, viewport and back buffer size, so it can answer queries without
 * asking the worker. Taking thread ownership pauses the worker and switches to direct calls until
 * the matching release. Commands that need an answer have to be submitted before the client waits.
 */
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/StreamReadback.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"

using namespace gfxstream;

// The flags decide what the caller gets: the real device itself, a client without a worker, or a
// client with one. Null means that the factory was absent or returned null, or that the worker
// could not start.
GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags, uint32_t bufferSize, void* memory)
{
    if (flags & kClientDeviceDirect)
    {
        RealGfxDeviceFactory factory = GetRealGfxDeviceFactory();
        return factory != nullptr ? factory(renderer) : nullptr;
    }
    const bool threaded = (flags & kClientDeviceThreaded) != 0;
    LogString(FormatString("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0));
    SetGfxThreadingMode(threaded ? kGfxThreadingModeThreaded : kGfxThreadingModeNonThreaded);
    const bool workerless = (flags & kClientDeviceWorkerless) != 0;
    GfxDeviceClient* client = NewObject<GfxDeviceClient>(kMemGfxDevice, threaded, workerless,
                                                         bufferSize != 0 ? bufferSize : GfxDeviceClient::kDefaultBufferSize,
                                                         memory);
    // No worker is started here, so m_RealDevice stays null and the capabilities come back through
    // the stream instead.
    if (workerless)
    {
        client->ReadCapabilitiesFromStream();
        return client;
    }
    // For this renderer the client is already the current device while the worker starts, so code
    // running during startup finds it through GetGfxDevice(). The failure path below has to undo
    // this.
    if (renderer == kGfxRendererOpenGLES30)
        SetGfxDevice(client);
    // A client can be threaded, and so write commands, while the worker is told not to make a
    // thread of its own.
    const bool ownThread = threaded && (flags & kClientDeviceNoRenderThread) == 0;
    if (!client->StartWorker(renderer, ownThread, (flags & kClientDevicePassToRealDevice) != 0))
    {
        // Undoes the earlier steps. The device slot is cleared before the client is deleted, or it
        // would keep a dangling pointer.
        SetGfxThreadingMode(kGfxThreadingModeDirect);
        if (GetGfxDevice() == client)
            SetGfxDevice(nullptr);
        DeleteObject(client, kMemGfxDevice);
        return nullptr;
    }
    return client;
}

GfxDeviceClient::GfxDeviceClient(bool threaded, bool workerless, uint32_t bufferSize, void* memory)
    : m_Threaded(threaded), m_Serializing(threaded), m_Workerless(workerless), m_CurrentStream(&m_MainStream)
{
    if (threaded)
    {
        // With memory from the caller the ring lives there in kModeInMemory; otherwise the client
        // creates a threaded ring. PassesTextureDataByAddress depends on this difference.
        if (memory != nullptr)
            m_MainStream.CreateFromMemory(CommandRingBuffer::kModeInMemory, bufferSize, memory);
        else
            m_MainStream.Create(CommandRingBuffer::kModeThreaded, bufferSize);
        m_DynamicVBO.reset(new ThreadedDynamicVBO(*this));
    }
    // Created in non-threaded mode as well, because display lists are recorded as commands there
    // too.
    m_RecordingStream.Create(CommandRingBuffer::kModeGrowable, 0);
    m_WorldMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_DeviceProjectionMatrix.SetIdentity();
    if (!workerless)
        m_Worker.reset(new GfxDeviceWorker(kGfxMaxDisplayListDepth, &m_MainStream));
    InitializeBase();
    // Callers are given these client-owned surfaces in place of the real back buffer.
    // RefreshBackBufferProxies fills in their sizes once a real device exists.
    m_BackBufferColorProxy.reset(new ClientRenderSurface());
    m_BackBufferColorProxy->isColor = true;
    m_BackBufferColorProxy->backBuffer = true;
    m_BackBufferDepthProxy.reset(new ClientRenderSurface());
    m_BackBufferDepthProxy->backBuffer = true;
    SetBackBufferColorSurface(m_BackBufferColorProxy.get());
    SetBackBufferDepthSurface(m_BackBufferDepthProxy.get());
    m_ActiveColors[0] = m_BackBufferColorProxy.get();
    m_ActiveDepth = m_BackBufferDepthProxy.get();
    // Starting from the current value means BeforeDraw sends nothing until the scale really
    // changes.
    m_SentInverseScale = m_BuiltinParamValues.GetInverseScale();
}

// Quit is sent only if a real device was adopted; after a failed startup there is nobody to
// answer, and the wait could hang.
GfxDeviceClient::~GfxDeviceClient()
{
    if (m_Threaded && m_RealDevice != nullptr && m_Worker != nullptr)
    {
        // Quit has to reach the worker even if a recording was left open, so it must not go into
        // the recording stream.
        m_CurrentStream = &m_MainStream;
        WriteCommand(kGfxCmdQuit);
        m_MainStream.WriteSubmitData();
        m_Worker->WaitForSignal();
    }
    m_DynamicVBO.reset();
    // The worker was given a pointer to m_MainStream, so it goes before the ring is destroyed.
    m_Worker.reset();
    m_MainStream.Destroy();
    m_RecordingStream.Destroy();
}

void GfxDeviceClient::ReadCapabilitiesFromStream()
{
    m_Renderer = kGfxRendererNone;
    m_OpenGLClipSpace = true;
    m_NeedsHalfTexelOffset = false;
    WriteCommand(kGfxCmdReadCapabilities);
    std::vector<uint8_t> answer;
    ReadbackThroughStream(m_MainStream, kCapabilityChunkSize, answer);
    uint32_t size = 0;
    uint8_t* values = CapabilityValueBytes(GetDeviceCaps(), size);
    // Copies the smaller of the two sizes: a short answer leaves the remaining capability values
    // as they were, and a long one cannot write past them.
    memcpy(values, answer.data(), std::min<size_t>(size, answer.size()));
}

bool GfxDeviceClient::StartWorker(int renderer, bool ownThread, bool creationFlag)
{
    if (m_Worker == nullptr)
        return false;
    GfxDevice* device = m_Worker->Startup(renderer, ownThread, creationFlag);
    if (device == nullptr)
        return false;
    AdoptRealDevice(device);
    return true;
}

// Copies the values the client answers from by itself, so that later queries need not reach a
// device the worker may be using.
void GfxDeviceClient::AdoptRealDevice(GfxDevice* device)
{
    m_RealDevice = device;
    m_Renderer = device->GetRenderer();
    m_OpenGLClipSpace = m_Renderer != kGfxRendererMetal;
    m_NeedsHalfTexelOffset = device->NeedsHalfTexelOffset();
    m_UsesBottomLeftWindowOrigin = device->UsesBottomLeftWindowOrigin();
    m_KeepsRenderTexturesUpright = device->KeepsRenderTexturesUpright();
    RefreshBackBufferProxies();
    // The client starts from the real device's values, so lookups agree from the first frame.
    m_BuiltinParamValues = device->GetBuiltinParamValues();
    m_FogParams = device->GetFogParams();
    m_SentInverseScale = m_BuiltinParamValues.GetInverseScale();
    device->GetViewport(m_Viewport);
    m_Wireframe = device->GetWireframe();
    // In threaded mode this pair pauses and resumes the worker once, waiting for both answers, and
    // reads the back buffer sizes again. Otherwise both calls return at once.
    AcquireThreadOwnership();
    ReleaseThreadOwnership();
}

void GfxDeviceClient::RefreshBackBufferProxies() const
{
    if (m_RealDevice == nullptr)
        return;
    m_BackBufferHeight = m_RealDevice->GetBackBufferHeight();
    const RenderSurfaceHandle real[2] = {m_RealDevice->GetBackBufferColorSurface(),
                                         m_RealDevice->GetBackBufferDepthSurface()};
    ClientRenderSurface* proxies[2] = {m_BackBufferColorProxy.get(), m_BackBufferDepthProxy.get()};
    for (int i = 0; i < 2; ++i)
    {
        // A surface the device does not have leaves its proxy with the sizes it had.
        if (real[i] == nullptr)
            continue;
        proxies[i]->width = real[i]->width;
        proxies[i]->height = real[i]->height;
        proxies[i]->samples = real[i]->samples;
    }
}

RenderSurfaceHandle GfxDeviceClient::GetBackBufferColorSurface() const
{
    // Without threading the real device can be asked each time. In threaded mode the proxy keeps
    // the sizes from the last refresh, made on adoption or when ownership was released.
    if (!m_Threaded)
        RefreshBackBufferProxies();
    return m_BackBufferColorProxy.get();
}

RenderSurfaceHandle GfxDeviceClient::GetBackBufferDepthSurface() const
{
    if (!m_Threaded)
        RefreshBackBufferProxies();
    return m_BackBufferDepthProxy.get();
}

void GfxDeviceClient::WriteCommand(int32_t command)
{
    gfxstream::WriteCommand(Stream(), GfxCommand(command));
}

void GfxDeviceClient::Submit()
{
    Stream().WriteSubmitData();
}

void GfxDeviceClient::WriteBulkData(const void* data, uint32_t size)
{
    gfxstream::WriteBulkData(Stream(), data, size, m_RecordingDepth > 0);
}

void GfxDeviceClient::SubmitTextureData(const void* data, uint32_t size)
{
    // A recording stream is growable, not threaded, so a display list never holds the caller's
    // address, which could be stale when the list is played.
    if (PassesTextureDataByAddress(Stream(), size, m_RecordingDepth > 0))
    {
        // The wait is what lets the caller reuse its memory on return; without it the worker could
        // read freed data.
        WritePointer(Stream(), data);
        WaitForAnswer();
        return;
    }
    WriteBulkData(data, size);
    Submit();
}

bool GfxDeviceClient::WaitForAnswer()
{
    // The worker has to see the command before the client sleeps, or the answer would never come.
    Stream().WriteSubmitData();
    if (m_Worker == nullptr)
    {
        ErrorString("GfxDevice: no worker to answer the command");
        return false;
    }
    return m_Worker->WaitForSignal();
}

// True tells the caller to give up. The recording is marked invalid as well, so EndRecording later
// returns false and hands out no list.
bool GfxDeviceClient::RefuseWhileRecording(const char* operation)
{
    if (m_RecordingDepth == 0)
        return false;
    ErrorString(FormatString("%s cannot be called while a display list is recorded", operation));
    m_RecordingInvalid = true;
    return true;
}

void GfxDeviceClient::BeforeDraw()
{
    const Vector4f& scale = m_BuiltinParamValues.GetInverseScale();
    // Compares bits, not numbers: 0.0 and -0.0 count as a change, while an unchanged NaN does not
    // cause a resend at every draw.
    if (memcmp(&scale, &m_SentInverseScale, sizeof(Vector4f)) == 0)
        return;
    m_SentInverseScale = scale;
    if (!m_Serializing)
    {
        m_RealDevice->GetBuiltinParamValues().SetInverseScale(scale);
        return;
    }
    WriteCommand(kGfxCmdSetInverseScale);
    Write(Stream(), scale);
}

// Frames ----------------------------------------------------------------------------------------

bool GfxDeviceClient::PresentAtEndOfFrame() const
{
    // Without a real device, as in a workerless client, the answer is true.
    return m_RealDevice == nullptr || m_RealDevice->PresentAtEndOfFrame();
}

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    // Holds the client back until the worker has signalled the pending present, so it cannot run
    // ahead frame after frame. Clearing the flag makes the next PresentFrame ask for a new signal.
    if (m_Serializing && m_PresentPending && m_Worker != nullptr)
    {
        m_Worker->WaitForFrameSemaphore();
        m_PresentPending = false;
    }
    if (!m_Serializing)
    {
        m_RealDevice->BeginFrame();
        return;
    }
    WriteCommand(kGfxCmdBeginFrame);
}

void GfxDeviceClient::EndFrame()
{
    // An end without a begin is ignored, so the device sees the two in pairs.
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (!m_Serializing)
    {
        m_RealDevice->EndFrame();
        return;
    }
    WriteCommand(kGfxCmdEndFrame);
}

void GfxDeviceClient::PresentFrame()
{
    m_BackBufferColorProxy->shouldClear = false;
    m_BackBufferDepthProxy->shouldClear = false;
    if (!m_Serializing)
    {
        m_RealDevice->PresentFrame();
        return;
    }
    // Two presents without a BeginFrame between them send signalFrame 1 and then 0. BeginFrame
    // waits once, so a second signal would be left over and let a later frame through early.
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentCount;
    GfxCmdPresent present = Zeroed<GfxCmdPresent>();
    present.signalFrame = wasPending ? 0 : 1;
    present.presentCount = m_PresentCount;
    WriteCommand(kGfxCmdPresentFrame);
    Write(Stream(), present);
    Submit();
}

bool GfxDeviceClient::IsValidState()
{
    // In threaded mode the device is not asked, and the state is reported as valid.
    if (m_Threaded || m_RealDevice == nullptr)
        return true;
    return m_RealDevice->IsValidState();
}

bool GfxDeviceClient::HandleInvalidState()
{
    if (m_RealDevice == nullptr)
        return true;
    const bool insideFrame = m_InsideFrame;
    // The frame is closed before the worker is paused, so its end command runs ahead of the pause.
    // It is reopened only if the device recovered.
    if (insideFrame)
        EndFrame();
    AcquireThreadOwnership();
    const bool result = m_RealDevice->HandleInvalidState();
    ReleaseThreadOwnership();
    if (insideFrame && result)
        BeginFrame();
    return result;
}

void GfxDeviceClient::FinishRendering()
{
    if (!m_Serializing)
    {
        m_RealDevice->FinishRendering();
        return;
    }
    // While recording, the command would land in a stream the worker does not read until the list
    // is played, so no answer would come.
    if (RefuseWhileRecording("FinishRendering"))
        return;
    WriteCommand(kGfxCmdFinishRendering);
    WaitForAnswer();
}

// Fence numbers count up by one per call: if m_CPUFence is 7, GetNextCPUFence and then this both
// return 8. Without threading both return 0.
uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    WriteCommand(kGfxCmdInsertCPUFence);
    Submit();
    return ++m_CPUFence;
}

uint32_t GfxDeviceClient::GetNextCPUFence()
{
    return m_Threaded ? m_CPUFence + 1 : 0;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded || m_Worker == nullptr)
        return;
    // The signed difference survives wraparound: with m_CPUFence at 2, fence 0xFFFFFFFE gives -4
    // and counts as older, while fence 3 gives 1 and is refused, since waiting for a fence not yet
    // inserted might never end.
    if (int32_t(fence - m_CPUFence) > 0)
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    // The fence command may still sit unsubmitted behind other writes, so everything is published
    // before waiting.
    Submit();
    m_Worker->WaitOnCPUFence(fence);
}

// Calls nest, and just the outermost one pauses the worker. The caller may use the real device
// directly once this returns.
void GfxDeviceClient::AcquireThreadOwnership()
{
    if (!m_Threaded)
        return;
    if (m_OwnershipCount++ != 0)
        return;
    CommandRingBuffer* previous = m_CurrentStream;
    // The pause must go to the main ring even during a recording; the previous stream is put back
    // afterwards.
    m_CurrentStream = &m_MainStream;
    WriteCommand(kGfxCmdPauseRenderThread);
    Submit();
    if (m_Worker != nullptr)
        m_Worker->WaitForSignal();
    m_CurrentStream = previous;
    // Taken only after the worker has answered, so the two threads do not hold the device at once.
    if (m_RealDevice != nullptr)
        m_RealDevice->AcquireThreadOwnership();
    m_Serializing = false;
}

void GfxDeviceClient::ReleaseThreadOwnership()
{
    if (!m_Threaded)
        return;
    // After two acquires the first release stops here, and the second resumes the worker.
    if (--m_OwnershipCount > 0)
        return;
    m_OwnershipCount = 0;
    // Read while this thread still owns the device; later the worker may be changing it.
    RefreshBackBufferProxies();
    // Given up before the resume command is sent, so that the worker finds the device free.
    if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseThreadOwnership();
    m_Serializing = true;
    CommandRingBuffer* previous = m_CurrentStream;
    m_CurrentStream = &m_MainStream;
    WriteCommand(kGfxCmdResumeRenderThread);
    Submit();
    if (m_Worker != nullptr)
        m_Worker->WaitForSignal();
    m_CurrentStream = previous;
}

// Recording -------------------------------------------------------------------------------------

bool GfxDeviceClient::BeginRecording()
{
    // Recordings do not nest; the one already running goes on undisturbed.
    if (m_RecordingDepth > 0)
    {
        ErrorString("A display list is already being recorded");
        return false;
    }
    ++m_RecordingDepth;
    m_RecordingInvalid = false;
    m_RecordingStream.Reset();
    m_RecordedCallDepth = 0;
    m_RecordedCalls.clear();
    m_RecordingPatches.Clear();
    m_RecordingFogOffset = ThreadedDisplayList::kFogUntouched;
    m_CurrentStream = &m_RecordingStream;
    // Set in non-threaded mode too, so that calls are written to the recording instead of reaching
    // the real device.
    m_Serializing = true;
    m_IsRecording = true;
    return true;
}

// Closes the recording and plays it once. The caller receives the list only if it is valid;
// otherwise outList stays null and the result is false.
bool GfxDeviceClient::EndRecording(ThreadedDisplayList*& outList)
{
    outList = nullptr;
    if (m_RecordingDepth == 0)
        return false;
    WriteCommand(kGfxCmdEndDisplayList);
    const bool valid = !m_RecordingInvalid;
    if (valid)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(m_RecordingStream.GetBuffer());
        // Depth counts the list itself: one that calls no other list has depth 1, and one that
        // calls a list of depth 2 has depth 3.
        outList = new ThreadedDisplayList(bytes, m_RecordingStream.GetCurrentSize(), m_RecordedCallDepth + 1,
                                          m_RecordingPatches, m_RecordingFogOffset);
    }
    ThreadedDisplayList* played = outList;
    if (!valid)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(m_RecordingStream.GetBuffer());
        played = new ThreadedDisplayList(bytes, m_RecordingStream.GetCurrentSize(), m_RecordedCallDepth + 1,
                                         m_RecordingPatches, m_RecordingFogOffset);
    }
    // Hands over the references CallDisplayList took during recording, so the called lists live as
    // long as this one.
    played->AdoptCalledLists(std::move(m_RecordedCalls));
    m_RecordedCalls.clear();
    // The normal stream and mode have to be back before the list is played below, or the call
    // would be recorded into the stream just closed.
    --m_RecordingDepth;
    m_CurrentStream = &m_MainStream;
    m_Serializing = m_Threaded && m_OwnershipCount == 0;
    m_IsRecording = false;
    m_RecordingInvalid = false;
    m_RecordedCallDepth = 0;
    m_RecordingPatches.Clear();
    // The recorded calls take effect now, as the mirror already has them; an invalid list too,
    // once, and is then dropped.
    CallDisplayList(played);
    // Drops the client's own reference. If the call was serialized, the reference taken for the
    // command keeps the list alive until it has been played.
    if (!valid)
        played->Release();
    return valid;
}

void GfxDeviceClient::CallDisplayList(ThreadedDisplayList* list)
{
    if (list == nullptr)
        return;
    // A recording adds one level around the called list. With the limit of 4 that the message
    // names, a list of depth 4 can be called directly but not from a recording, as 4 + 1 = 5.
    if (list->GetDepth() + (m_RecordingDepth > 0 ? 1 : 0) > kGfxMaxDisplayListDepth)
    {
        ErrorString("Display list calls nest deeper than 4: call refused");
        m_RecordingInvalid = m_RecordingInvalid || m_RecordingDepth > 0;
        return;
    }
    if (m_RecordingDepth > 0)
    {
        m_RecordedCallDepth = std::max(m_RecordedCallDepth, list->GetDepth());
        // The reference taken below then belongs to the list being recorded.
        m_RecordedCalls.push_back(list);
    }
    if (!m_Serializing)
    {
        // The list runs at once in this thread, so its patch values are applied directly and no
        // extra reference is needed.
        list->ApplyPatchValues();
        if (m_Worker != nullptr)
            m_Worker->CallDisplayList(list);
        UpdateFogMirrorFrom(*list);
        return;
    }
    // The command may run long after the caller has released the list, so the reference is taken
    // before the pointer enters the stream.
    list->AddRef();
    WriteCommand(kGfxCmdCallDisplayList);
    WritePointer(Stream(), list);
    // The patch values come right after the pointer, and the reader depends on that order.
    list->WritePatchValues(Stream());
    Submit();
    UpdateFogMirrorFrom(*list);
}

// Brings the client's fog values in line with what the list leaves behind. Disabled fog clears
// mode and density but keeps color and range, state 0 copies the whole record, and other states
// change nothing.
void GfxDeviceClient::UpdateFogMirrorFrom(ThreadedDisplayList& list)
{
    GfxCmdFog record;
    // The record starts uninitialized, so its fields are read only in the branch for state 0.
    const int32_t state = list.CurrentFogRecord(reinterpret_cast<uint8_t*>(&record));
    if (state == ThreadedDisplayList::kFogDisabled)
    {
        m_FogParams.mode = 0;
        m_FogParams.density = 0.0f;
    }
    else if (state == 0)
    {
        m_FogParams.mode = record.fogMode;
        m_FogParams.color = ColorRGBA(record.color[0], record.color[1], record.color[2], record.color[3]);
        m_FogParams.start = record.start;
        m_FogParams.end = record.end;
        m_FogParams.density = record.density;
    }
}

// Statistics ------------------------------------------------------------------------------------

void GfxDeviceClient::ResetFrameStats()
{
    // The base class updates the client's own statistics first; the real device then does the same
    // for its own, directly or by command. The four methods below follow this pattern.
    GfxDevice::ResetFrameStats();
    if (!m_Serializing)
    {
        m_RealDevice->ResetFrameStats();
        return;
    }
    WriteCommand(kGfxCmdResetFrameStats);
}

void GfxDeviceClient::BeginFrameTiming()
{
    GfxDevice::BeginFrameTiming();
    // A clear still pending on the back buffer does not carry over into the new frame, just as in
    // PresentFrame.
    m_BackBufferColorProxy->shouldClear = false;
    m_BackBufferDepthProxy->shouldClear = false;
    if (!m_Serializing)
    {
        m_RealDevice->BeginFrameTiming();
        return;
    }
    WriteCommand(kGfxCmdBeginFrameStats);
}

void GfxDeviceClient::EndFrameTiming()
{
    GfxDevice::EndFrameTiming();
    if (!m_Serializing)
    {
        m_RealDevice->EndFrameTiming();
        return;
    }
    WriteCommand(kGfxCmdEndFrameStats);
}

void GfxDeviceClient::SaveFrameStats()
{
    GfxDevice::SaveFrameStats();
    if (!m_Serializing)
    {
        m_RealDevice->SaveFrameStats();
        return;
    }
    WriteCommand(kGfxCmdSaveStats);
}

void GfxDeviceClient::RestoreFrameStats()
{
    GfxDevice::RestoreFrameStats();
    if (!m_Serializing)
    {
        m_RealDevice->RestoreFrameStats();
        return;
    }
    WriteCommand(kGfxCmdRestoreStats);
}

// Without threading the counters are copied from the device at once. With it, the client takes the
// figures the worker holds now and then requests a new synchronization, so what that command
// brings appears at a later call.
void GfxDeviceClient::SynchronizeStats()
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_Stats.CopyCountersFrom(m_RealDevice->GetFrameStats());
        return;
    }
    if (m_Worker != nullptr)
        m_Worker->GetFrameStats(m_Stats);
    WriteCommand(kGfxCmdSynchronizeStats);
}

void GfxDeviceClient::IssuePluginRenderEvent(int eventID)
{
    if (!m_Serializing)
    {
        m_RealDevice->IssuePluginRenderEvent(eventID);
        return;
    }
    // The event keeps its place among the commands around it. Nothing is submitted here, so it may
    // wait in the ring until a later submit.
    WriteCommand(kGfxCmdIssuePluginEvent);
    Write(Stream(), int32_t(eventID));
}
