/*
 * Hands out constant blocks from a ring of buffers: the current block starts at m_Used, with the
 * stage parts at m_StageOffsets inside it. A layout is made by BeginLayout, Reserve for each stage
 * and EndLayout, then CarryOnly if wanted. After a draw, CommitDraw moves m_Used on and copies the
 * values along. When the next block no longer fits, Advance switches buffers and m_Used starts
 * again at 0.
 */
#include "Runtime/GfxDevice/Metal/MetalConstantRing.h"

#include <cstring>

#include "Runtime/Core/StringUtility.h"

void MetalConstantRing::Init(const mtl::Device& device, uint32_t frame)
{
    m_Device = device;
    m_Frame = frame;
    Advance();
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_Pending = 0;
}

void MetalConstantRing::Advance()
{
    m_Current = (m_Current + 1) % kBufferCount;
    mtl::Buffer& buffer = m_Buffers[m_Current];
    // A positive difference means the GPU has not finished that frame: last used 7 and completed 6
    // gives 1, so the buffer is put aside and replaced.
    if (!buffer || m_LastUsedFrame[m_Current] - m_CompletedFrame > 0)
    {
        if (buffer)
            Retire(buffer, m_LastUsedFrame[m_Current]);
        buffer = TakeRetired();
        if (!buffer)
            buffer = m_Device.NewBuffer(kBufferSize, 0);
        buffer.SetLabel(FormatString("ConstBuffer_%i", int(m_Frame)));
    }
    m_LastUsedFrame[m_Current] = int32_t(m_Frame);
    m_Contents = static_cast<uint8_t*>(buffer.Contents());
    m_Used = 0;
}

void MetalConstantRing::Retire(const mtl::Buffer& buffer, int32_t frame)
{
    if (m_Retired.size() == kMaxRetired)
        m_Retired.erase(m_Retired.begin());
    m_Retired.push_back(RetiredBuffer{buffer, frame});
}

mtl::Buffer MetalConstantRing::TakeRetired()
{
    for (auto it = m_Retired.begin(); it != m_Retired.end(); ++it)
        if (it->frame - m_CompletedFrame <= 0)
        {
            // Copied out first, since erase destroys the entry that holds it.
            mtl::Buffer buffer = it->buffer;
            m_Retired.erase(it);
            return buffer;
        }
    return mtl::Buffer();
}

void MetalConstantRing::BeginLayout()
{
    // Steps past the last block, so the new layout does not write over it.
    m_Used += m_Pending;
    m_Pending = 0;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_Carried.clear();
    m_CarryWhole = true;
}

void MetalConstantRing::Reserve(int stage, int size)
{
    if (stage < 0 || stage >= kStageCount || size < 0)
        return;
    m_StageOffsets[stage] = m_Pending;
    m_Pending += size;
}

void MetalConstantRing::EndLayout()
{
    // Rounds up to 64 bytes, so 100 becomes 128. The stage offsets count from the block's start
    // and stay valid when Advance moves the block.
    m_Pending = (m_Pending + 63) & ~63;
    if (m_Pending + m_Used > kBufferSize)
        Advance();
}

void MetalConstantRing::CarryOnly(int stage, const std::vector<MetalBlockRange>& reads)
{
    if (stage < 0 || stage >= kStageCount)
        return;
    // The first call of a layout ends the whole-block copy; later calls for other stages add to
    // the list. A stage not named by then carries nothing forward.
    if (m_CarryWhole)
        m_Carried.clear();
    m_CarryWhole = false;
    for (const MetalBlockRange& read : reads)
        m_Carried.push_back(MetalBlockRange{m_StageOffsets[stage] + read.offset, read.size});
}

void MetalConstantRing::CopyForward(uint8_t* to, const uint8_t* from) const
{
    if (m_CarryWhole)
    {
        std::memmove(to, from, size_t(m_Pending));
        return;
    }
    for (const MetalBlockRange& range : m_Carried)
        if (range.offset >= 0 && range.offset + range.size <= m_Pending)
            std::memcpy(to + range.offset, from + range.offset, size_t(range.size));
    // The stretches lie far apart, too far for the hardware to fetch them ahead: ask for the next
    // block's lines now, so the next draw's writes do not wait for memory.
    if (m_Used + 2 * m_Pending <= kBufferSize)
        for (const MetalBlockRange& range : m_Carried)
            __builtin_prefetch(to + m_Pending + range.offset, 1);
}

void MetalConstantRing::Bind(int stage, mtl::RenderCommandEncoder& encoder) const
{
    // Stage 1 is the vertex part; any other value binds the fragment part, stage 2.
    if (stage == 1)
        encoder.SetVertexBuffer(m_Buffers[m_Current], uint64_t(m_Used + m_StageOffsets[1]), 0);
    else
        encoder.SetFragmentBuffer(m_Buffers[m_Current], uint64_t(m_Used + m_StageOffsets[2]), 0);
}

void MetalConstantRing::CommitDraw()
{
    if (m_Pending < 1 || m_Contents == nullptr)
        return;
    // Taken before m_Used moves: this is the block the draw has just used.
    const uint8_t* from = m_Contents + m_Used;
    m_Used += m_Pending;
    if (m_Used + m_Pending <= kBufferSize)
    {
        CopyForward(m_Contents + m_Used, from);
        return;
    }
    // The buffer that holds the source stays alive while the ring moves on. (Only here: taking the
    // reference is a locked instruction, which waits for the stores of the block just written.)
    mtl::Buffer source = m_Buffers[m_Current];
    Advance();
    CopyForward(m_Contents + m_Used, from);
}

void MetalConstantRing::Release()
{
    for (mtl::Buffer& buffer : m_Buffers)
        buffer = mtl::Buffer();
    m_Retired.clear();
    std::memset(m_LastUsedFrame, 0, sizeof(m_LastUsedFrame));
    m_Current = 0;
    m_Contents = nullptr;
    m_Used = 0;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_Pending = 0;
    m_Carried.clear();
    m_CarryWhole = true;
}
