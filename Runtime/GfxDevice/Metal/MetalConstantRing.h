#pragma once
// The ring of four large buffers the Metal device passes every program's
// constants in: one block per draw, a part per stage, laid out when programs
// are bound, copied forward after each draw so the next draw starts from the
// same values (only the stretches a layout names as read, when it names them).
// A buffer is reused only once the GPU has finished the frame that last used
// it; otherwise another one replaces it: one that was put aside while busy and
// is done with by now, else a fresh one.

#include <cstdint>
#include <vector>

#include "Platform/Metal/Device.h"
#include "Runtime/GfxDevice/Metal/MetalBlockRange.h"

class MetalConstantRing
{
public:
    enum
    {
        kBufferCount = 4,
        kBufferSize = 0x80000,
        kStageCount = 6,
        // Busy buffers put aside for reuse, at most (8 MiB).
        kMaxRetired = 16,
    };

    // The first buffer for the frame.
    void Init(const mtl::Device& device, uint32_t frame);
    void Advance();
    void SetCompletedFrame(int32_t frame) { m_CompletedFrame = frame; }
    void BeginLayout();
    void Reserve(int stage, int size);
    void EndLayout();
    // After EndLayout: of the stage's part only these stretches (from the part's start) go forward
    // with each draw; the programs read nothing else. Without it the whole block goes.
    void CarryOnly(int stage, const std::vector<MetalBlockRange>& reads);
    // Binds the stage's part at buffer index 0 of its stage.
    void Bind(int stage, mtl::RenderCommandEncoder& encoder) const;
    void CommitDraw();
    void Release();

    // Where the stage's part of the current block starts.
    uint8_t* StageBlock(int stage) const { return m_Contents + m_Used + m_StageOffsets[stage]; }
    int32_t Used() const { return m_Used; }
    int32_t Pending() const { return m_Pending; }
    int32_t StageOffset(int stage) const { return m_StageOffsets[stage]; }
    int32_t CurrentIndex() const { return m_Current; }
    const mtl::Buffer& CurrentBuffer() const { return m_Buffers[m_Current]; }
    const mtl::Buffer& BufferAt(int index) const { return m_Buffers[index]; }
    // Tests set the offset a block starts at.
    void SetUsedForTest(int32_t used) { m_Used = used; }

private:
    struct RetiredBuffer
    {
        mtl::Buffer buffer;
        int32_t frame;
    };
    void Retire(const mtl::Buffer& buffer, int32_t frame);
    // A put-aside buffer the GPU is done with, or nil.
    mtl::Buffer TakeRetired();
    void CopyForward(uint8_t* to, const uint8_t* from) const;

    int32_t m_Used = 0;
    int32_t m_StageOffsets[kStageCount] = {};
    int32_t m_Pending = 0;
    // The stretches of the block that go forward, from its start; all of it when m_CarryWhole.
    std::vector<MetalBlockRange> m_Carried;
    bool m_CarryWhole = true;
    mtl::Buffer m_Buffers[kBufferCount];
    uint8_t* m_Contents = nullptr;
    int32_t m_Current = 0;
    uint32_t m_Frame = 0;
    int32_t m_CompletedFrame = -1;
    int32_t m_LastUsedFrame[kBufferCount] = {};
    mtl::Device m_Device;
    std::vector<RetiredBuffer> m_Retired;
};
