#pragma once
// The render side of the command-stream device: it owns the real device and,
// in threaded mode, the render thread that replays the client's stream on it.
// It also gives the client what it synchronises on: a signal for answered
// commands, a frame semaphore that keeps the client one frame ahead, and a
// CPU fence counter.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/CountingSemaphore.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/Threaded/BatchForecast.h"

class CommandRingBuffer;
class GfxDevice;
class ThreadedDisplayList;
class VBO;

// Makes the device that executes, by renderer code; null for an unknown code.
typedef GfxDevice* (*RealGfxDeviceFactory)(int renderer);
void SetRealGfxDeviceFactory(RealGfxDeviceFactory factory);
RealGfxDeviceFactory GetRealGfxDeviceFactory();

class GfxDeviceWorker
{
public:
    GfxDeviceWorker(int maximumCallDepth, CommandRingBuffer* mainStream);
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates the real device and, when threaded, starts the render thread; null without a device.
    GfxDevice* Startup(int renderer, bool threaded, bool creationFlag);
    // Reads and executes one command of the current stream; false once the stream is broken.
    bool RunCommand();
    // Plays a recorded list to its end on the calling thread (non-threaded play).
    void CallDisplayList(ThreadedDisplayList* list);

    void SignalClient();
    // False when the stream broke: no answer will come.
    bool WaitForSignal();
    void PostFrameSemaphore();
    void WaitForFrameSemaphore();
    void WaitOnCPUFence(uint32_t fence);
    void GetFrameStats(GfxDeviceStats& out);

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool IsThreaded() const { return m_Thread != nullptr; }
    bool HasQuit() const { return m_Quit.load(std::memory_order_acquire); }
    // Set once an identifier without a command was read or a limit was broken beyond repair.
    bool IsStreamBroken() const { return m_Broken.load(std::memory_order_acquire); }
    int GetCallDepth() const { return m_CallDepth; }
    uint32_t GetCPUFenceCounter() const { return m_CPUFence.load(std::memory_order_acquire); }
    int32_t GetLastPresentedFrame() const { return m_LastPresentedFrame.load(std::memory_order_acquire); }
    // A test seam: the counter the fences count from.
    void SetCPUFenceCounter(uint32_t value) { m_CPUFence.store(value, std::memory_order_release); }
    // For tests and benchmarks that read the stream on their own thread: the worker adopts a device.
    void AdoptRealDevice(GfxDevice* device) { m_RealDevice = device; }

private:
    // The handlers of the command groups that read data through the worker or change its state.
    friend struct FrameCommandReplay;
    friend struct TextureCommandReplay;
    friend struct BufferCommandReplay;
    friend struct ExtensionCommandReplay;

    static void* RunThread(void* worker);
    CommandRingBuffer& CurrentStream();
    const uint8_t* ReadBulkData(uint32_t size);
    // Bulk data of a size the payload gave; null for 0.
    const uint8_t* ReadOptionalBulkData(uint32_t size) { return size != 0 ? ReadBulkData(size) : nullptr; }
    // A texture command's data, inline, streamed or by the writer's address; after the device has
    // taken it, AnswerTextureData lets a writer that passed its address go on.
    const uint8_t* ReadTextureData(uint32_t size);
    void AnswerTextureData();
    // The bulk buffer, at least size bytes long (its old bytes are not kept).
    uint8_t* BulkBufferOf(uint32_t size);
    void ExecuteCommand(int32_t command);
    void ExecuteStateCommand(int32_t command, bool& handled);
    void ExecuteSurfaceCommand(int32_t command, bool& handled);
    void ExecuteTextureCommand(int32_t command, bool& handled);
    void ExecuteBufferCommand(int32_t command, bool& handled);
    void ExecuteFrameCommand(int32_t command, bool& handled);
    void ExecuteBatchingCommand(int32_t command, bool& handled);
    // The batches' begins, meshes, sprites and ends, built by the real device from the copies.
    void ExecuteBatchDrawCommand(int32_t command, bool& handled);
    void ExecuteExtensionCommand(int32_t command, bool& handled);
    void BreakStream(int32_t command);
    void CallList(ThreadedDisplayList* list);
    void BeginSkinningPass(int32_t count);
    // Maps the buffer's stream 0 and runs the record's job into it (a job of the pass's group).
    void QueueSkinJob(const SkinMeshInfo& info, VBO* vbo);
    void EndSkinningPass();
    void EndList();

    int m_CallDepth = 0;
    int m_MaximumCallDepth;
    Thread* m_Thread = nullptr;
    CommandRingBuffer* m_MainStream;
    std::vector<CommandRingBuffer*> m_PlaybackStreams;
    std::vector<ThreadedDisplayList*> m_CallStack;
    // Streamed data lands here; grown without zero-filling, since every read writes what it returns.
    std::unique_ptr<uint8_t[]> m_BulkBuffer;
    uint32_t m_BulkBufferSize = 0;
    // The texture data being read is the writer's memory, and the writer waits for the answer.
    bool m_TextureDataByAddress = false;
    // The skinning pass replayed here: the records stay in place while their jobs run.
    std::vector<SkinMeshInfo> m_SkinJobs;
    std::vector<VBO*> m_SkinBuffers;
    int32_t m_SkinGroup = -1;
    int32_t m_SkinCapacity = 0;
    // The copy of a batched mesh's or sprite's vertices while the indices after it are read.
    std::vector<uint8_t> m_BatchVertexBytes;
    // As the client's, from the same calls.
    StaticBatchForecast m_StaticBatchForecast;
    CountingSemaphore m_FrameSemaphore;
    CountingSemaphore m_ClientSignal;
    std::atomic<uint32_t> m_CPUFence{0};
    std::atomic<int32_t> m_LastPresentedFrame{0};
    Mutex m_StatsLock;
    GfxDeviceStats m_Stats;
    GfxDevice* m_RealDevice = nullptr;
    bool m_OwnsRealDevice = false;
    // Without a render thread the waiting thread replays the stream itself up to these.
    std::atomic<int32_t> m_UnthreadedSignals{0};
    std::atomic<int32_t> m_UnthreadedFrames{0};
    std::atomic<bool> m_Quit{false};
    std::atomic<bool> m_Broken{false};
    int32_t m_LastCommand = 0;
};
