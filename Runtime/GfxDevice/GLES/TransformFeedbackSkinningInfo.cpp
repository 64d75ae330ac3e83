/*
 * Turns a mesh's source vertices, bone influences and bone matrices into one transform feedback
 * draw of points. Source data and bones may arrive in either order: each update ends by trying to
 * pick a program and build the vertex array, which succeeds once both are present. Layout setters
 * throw that pair away and mark the source stale, so source data must be sent again before the
 * mesh can be skinned. Skin only queues; RunPass does the GL work later and checks the state
 * again.
 */
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinningInfo.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackMethods.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackPrograms.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinning.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Math/Matrix4x4f.h"

namespace transformfeedbackskinninginfo_detail
{
const uint32_t kPositionBit = 1u << kVertexChannelVertex;
const uint32_t kNormalBit = 1u << kVertexChannelNormal;
const uint32_t kTangentBit = 1u << kVertexChannelTangent;
// Three rows of four floats: an affine matrix without its last row.
const int kFloatsPerBone = 12;

bool IsValidBonesPerVertex(int bones)
{
    return bones == 1 || bones == 2 || bones == 4;
}

// Bytes of one influence record: an index, or weights then indices.
int InfluenceBytes(int bonesPerVertex)
{
    // With 4 bones, 16 bytes of weights and 16 of indices make 32. A single bone needs no weight,
    // so only its 4-byte index is stored.
    return bonesPerVertex == 1 ? 4 : bonesPerVertex * 8;
}

void EnableAttribute(int location, GLint size, GLsizei stride, int offset, bool integer)
{
    // A negative location means the program does not use the attribute; cast to unsigned it would
    // be an invalid index.
    if (location < 0)
        return;
    const void* pointer = reinterpret_cast<const void*>(uintptr_t(offset));
    // The integer call hands the indices to the shader as integers; the other one would convert
    // them to floats.
    if (integer)
        GL().VertexAttribIPointer(GLuint(location), size, GL_INT, stride, pointer);
    else
        GL().VertexAttribPointer(GLuint(location), size, GL_FLOAT, GL_FALSE, stride, pointer);
    GL().EnableVertexAttribArray(GLuint(location));
}
}

using namespace transformfeedbackskinninginfo_detail;

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo(TransformFeedbackSkinning& skinning)
    : m_Skinning(&skinning)
{
    skinning.Register(*this);
}

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    // A detached info has already given up its GL objects, and the skinning object it pointed to
    // may be gone.
    if (m_Skinning == nullptr)
        return;
    m_Skinning->Remove(*this);
    m_Skinning->Unregister(*this);
    Detach();
}

void TransformFeedbackSkinningInfo::Detach()
{
    DeleteObject(m_Method, kMemGfxDevice);
    m_Method = nullptr;
    if (m_SourceBuffer != 0)
        GL().DeleteBuffers(1, &m_SourceBuffer);
    DeleteVertexArray();
    if (m_TransformFeedback != 0)
        GL().DeleteTransformFeedbacks(1, &m_TransformFeedback);
    m_SourceBuffer = 0;
    m_SourceBufferSize = 0;
    m_TransformFeedback = 0;
    m_SourceStale = true;
    // With this null, updates and Skin return at once, so no GL object is created again.
    m_Skinning = nullptr;
}

void TransformFeedbackSkinningInfo::ForgetGLObjects()
{
    // The method drops its GL names before it is deleted, because after a context loss the same
    // numbers may belong to new objects. m_Skinning is kept, so the next updates can build
    // everything anew.
    if (m_Method != nullptr)
        m_Method->ForgetGLObjects();
    DeleteObject(m_Method, kMemGfxDevice);
    m_Method = nullptr;
    m_BoneCount = 0;
    m_SourceBuffer = 0;
    m_SourceBufferSize = 0;
    m_VertexArray = 0;
    m_TransformFeedback = 0;
    m_Program = nullptr;
    m_SourceStale = true;
    isPending = false;
}

void TransformFeedbackSkinningInfo::SetVertexCount(int count)
{
    // Zero is accepted and makes UpdateSourceData and CanSkin do nothing. A new count leaves the
    // layout intact, but one above the number of uploaded vertices stops skinning until the source
    // is sent again.
    if (count < 0)
    {
        ErrorString(FormatString("GPU skinning: a vertex count of %d", count));
        return;
    }
    m_VertexCount = count;
}

void TransformFeedbackSkinningInfo::SetChannelMask(uint32_t mask)
{
    // The mask decides both the program and the attribute offsets, so a different one outdates the
    // vertex array and the source.
    if (mask != m_ChannelMask)
        InvalidateLayout();
    m_ChannelMask = mask;
}

void TransformFeedbackSkinningInfo::SetStride(int stride)
{
    if (stride != m_Stride)
        InvalidateLayout();
    m_Stride = stride;
}

void TransformFeedbackSkinningInfo::SetBonesPerVertex(int bones)
{
    if (!IsValidBonesPerVertex(bones))
    {
        ErrorString(FormatString("GPU skinning takes 1, 2 or 4 bones per vertex, not %d", bones));
        return;
    }
    if (bones != m_BonesPerVertex)
        InvalidateLayout();
    m_BonesPerVertex = bones;
}

void TransformFeedbackSkinningInfo::InvalidateLayout()
{
    DeleteVertexArray();
    m_SourceStale = true;
}

void TransformFeedbackSkinningInfo::DeleteVertexArray()
{
    if (m_VertexArray != 0)
        GL().DeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
    // The array was built with this program's attribute locations, so the two are dropped together
    // and chosen together.
    m_Program = nullptr;
}

int TransformFeedbackSkinningInfo::FloatsPerVertex() const
{
    // The stride is rounded down to whole floats: 30 bytes become 28, or 7 floats, and 4 bones
    // bring the record to 15 floats.
    const int vertexFloats = (m_Stride & ~3) / 4;
    switch (m_BonesPerVertex)
    {
    case 1: return vertexFloats + 1;
    case 2: return vertexFloats + 4;
    default: return vertexFloats + 8;
    }
}

int TransformFeedbackSkinningInfo::ChannelBytes() const
{
    // Position is counted even if the mask lacks it; IsLayoutValid rejects such a mask. All three
    // channels take 12 + 12 + 16 = 40 bytes.
    return 12 + ((m_ChannelMask & kNormalBit) != 0 ? 12 : 0) + ((m_ChannelMask & kTangentBit) != 0 ? 16 : 0);
}

bool TransformFeedbackSkinningInfo::IsLayoutValid() const
{
    // The stride may exceed the channel bytes, as extra channels are copied along and skipped by
    // the attributes. It is compared after rounding, since only whole floats are copied.
    return (m_ChannelMask & kPositionBit) != 0 && (m_Stride & ~3) >= ChannelBytes();
}

void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences, bool dirty)
{
    if (m_Skinning == nullptr || m_VertexCount == 0)
        return;
    if (vertices == nullptr || influences == nullptr)
    {
        ErrorString("GPU skinning: source data without vertices or bone influences");
        return;
    }
    if (!IsLayoutValid())
    {
        ErrorString(FormatString("GPU skinning: a stride of %d bytes does not hold the channels 0x%x", m_Stride,
                                 m_ChannelMask));
        return;
    }
    const int floatsPerVertex = FloatsPerVertex();
    // Computed in 64 bits so that the limit below sees the true size, which has to fit the int32
    // m_SourceBufferSize. A 40-byte stride with 4 bones gives 18 floats, so 1000 vertices need
    // 72000 bytes.
    const uint64_t needed = uint64_t(floatsPerVertex) * uint64_t(m_VertexCount) * 4;
    if (needed > 0x7FFFFFFFu)
    {
        ErrorString(FormatString("GPU skinning: %d vertices are too many for one source buffer", m_VertexCount));
        return;
    }

    // Set when the buffer has no contents yet; it then gets filled even if the caller reports
    // nothing dirty.
    bool fresh = false;
    if (m_SourceBuffer == 0)
    {
        GL().GenBuffers(1, &m_SourceBuffer);
        fresh = true;
    }
    GL().BindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    // The recorded size only grows, so a smaller mesh reuses the buffer. Its name stays the same,
    // which keeps an existing vertex array valid.
    if (uint64_t(m_SourceBufferSize) < needed)
    {
        GL().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(needed), nullptr, GL_STATIC_DRAW);
        m_SourceBufferSize = int32_t(needed);
        fresh = true;
    }
    if (fresh || dirty || m_SourceStale)
    {
        const int vertexBytes = m_Stride & ~3;
        const int influenceBytes = InfluenceBytes(m_BonesPerVertex);
        std::vector<float, LabelledStlAllocator<float, kMemTempAlloc>> interleaved(size_t(needed / 4), 0.0f);
        const uint8_t* source = static_cast<const uint8_t*>(vertices);
        const uint8_t* skin = static_cast<const uint8_t*>(influences);
        uint8_t* out = reinterpret_cast<uint8_t*>(interleaved.data());
        for (int v = 0; v < m_VertexCount; ++v)
        {
            // The read position advances by the full stride although only the rounded part is
            // copied; a stride of 30 copies 28 bytes and skips 2.
            std::memcpy(out, source + size_t(v) * size_t(m_Stride), size_t(vertexBytes));
            std::memcpy(out + vertexBytes, skin + size_t(v) * size_t(influenceBytes), size_t(influenceBytes));
            out += size_t(floatsPerVertex) * 4;
        }
        // BufferData gives the buffer new storage, so the driver need not wait for draws still
        // reading the old one; BufferSubData writes into the existing storage.
        if (GetDeviceCaps().orphanOnUpload)
            GL().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(needed), interleaved.data(), GL_STATIC_DRAW);
        else
            GL().BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(needed), interleaved.data());
        // CanSkin compares against this count, so a draw cannot read past the vertices uploaded
        // here.
        m_SourceVertexCount = m_VertexCount;
        m_SourceStale = false;
    }
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    if (m_Method != nullptr)
        EnsureProgramAndVertexArray();
}

void TransformFeedbackSkinningInfo::UpdateSourceBones(int boneCount, const Matrix4x4f* matrices)
{
    if (m_Skinning == nullptr)
        return;
    if (boneCount <= 0 || matrices == nullptr)
    {
        ErrorString(FormatString("GPU skinning: %d bone matrices%s", boneCount, matrices == nullptr ? " (none given)" : ""));
        return;
    }
    // Rounds up to a multiple of 8, so small changes in bone count keep the same program: 1 gives
    // 8, 8 stays 8, 9 gives 16. The 64-bit sum keeps counts near the int limit from overflowing; a
    // result beyond int becomes 0 and is refused.
    const int64_t padded64 = (int64_t(boneCount) + 7) & ~int64_t(7);
    const int padded = padded64 <= 0x7FFFFFFF ? int(padded64) : 0;
    // Tested before anything is changed, so a refused count leaves the previous method, bones and
    // program in use.
    if (padded == 0 || (!UniformTFMethod::Fits(padded) && !UniformBufferTFMethod::Fits(padded) &&
                        !TextureTFMethod::Fits(padded)))
    {
        ErrorString(FormatString("GPU skinning: %d bones are more than any bone-matrix method takes", boneCount));
        return;
    }
    // The program is looked up by padded bone count, so a new count always drops the vertex array,
    // while the method stays if it supports the count. The source is not marked stale, as its
    // layout does not depend on the number of bones.
    if (padded != m_BoneCount && m_Method != nullptr)
    {
        if (!m_Method->IsSupported(padded))
        {
            DeleteObject(m_Method, kMemGfxDevice);
            m_Method = nullptr;
        }
        DeleteVertexArray();
    }
    m_BoneCount = padded;
    if (m_Method == nullptr)
        m_Method = m_Skinning->ChooseMethod(padded);
    if (m_Method == nullptr)
        return;

    // Space is requested for the padded count but only the real bones are written: 20 bones ask
    // for 24 * 12 = 288 floats and fill the first 240.
    float* rows = m_Method->BeginUpdate(padded * kFloatsPerBone);
    for (int b = 0; b < boneCount; ++b)
    {
        const float* m = matrices[b].m_Data;
        // m_Data is stored by columns, so every fourth element forms a row, with the translation
        // in m[12], m[13] and m[14] as its last value. The elements 3, 7, 11 and 15 are left out.
        const float bone[kFloatsPerBone] = { m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14] };
        std::memcpy(rows + size_t(b) * kFloatsPerBone, bone, sizeof(bone));
    }
    m_Method->EndUpdate();
    EnsureProgramAndVertexArray();
}

void TransformFeedbackSkinningInfo::EnsureProgramAndVertexArray()
{
    // An existing array means its program still matches, because each change of layout or padded
    // bone count deletes the array first.
    if (m_VertexArray != 0 || m_Method == nullptr || !IsLayoutValid())
        return;
    m_Program = m_Skinning->GetPrograms().Get(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), m_BoneCount);
    // Without a program, or before the source exists, the next update tries again.
    if (m_Program == nullptr || m_SourceBuffer == 0)
        return;
    BuildVertexArray();
}

void TransformFeedbackSkinningInfo::BuildVertexArray()
{
    const int* locations = m_Program->attributes;
    const GLsizei stride = GLsizei(FloatsPerVertex() * 4);
    GL().GenVertexArrays(1, &m_VertexArray);
    GL().BindVertexArray(m_VertexArray);
    // VertexAttribPointer records the buffer bound at the time of the call, so this has to precede
    // the attributes.
    GL().BindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    EnableAttribute(locations[kTFAttributeVertex], 3, stride, 0, false);
    // The tangent offset: 12 straight after the position, or 24 when a normal lies between them.
    int offset = 12;
    if ((m_ChannelMask & kNormalBit) != 0)
    {
        EnableAttribute(locations[kTFAttributeNormal], 3, stride, 12, false);
        offset = 24;
    }
    if ((m_ChannelMask & kTangentBit) != 0)
        EnableAttribute(locations[kTFAttributeTangent], 4, stride, offset, false);
    // The influences follow the whole source vertex, which may hold more channels than these.
    const int influences = m_Stride & ~3;
    // With a 40-byte vertex and 2 bones, the weights start at 40 and the indices at 48; with 4
    // bones the indices start at 56. A single index sits at 40 itself.
    if (m_BonesPerVertex == 1)
        EnableAttribute(locations[kTFAttributeBoneIndices], 1, stride, influences, true);
    else
    {
        EnableAttribute(locations[kTFAttributeBoneWeights], m_BonesPerVertex, stride, influences, false);
        EnableAttribute(locations[kTFAttributeBoneIndices], m_BonesPerVertex, stride,
                        influences + m_BonesPerVertex * 4, true);
    }
    // Unbound first, so that later attribute calls elsewhere do not change this array.
    GL().BindVertexArray(0);
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
}

bool TransformFeedbackSkinningInfo::DestinationFits() const
{
    if (m_DestVBO == nullptr)
    {
        ErrorString("GPU skinning: the mesh has no destination vertex buffer");
        return false;
    }
    const GLES3VBO& destination = static_cast<const GLES3VBO&>(*m_DestVBO);
    // The pass writes vertices packed without gaps, so the stride must match exactly, whereas
    // spare vertices at the end of the destination do no harm.
    if (destination.GetStream(0).stride != ChannelBytes() || destination.GetVertexCount() < uint32_t(m_VertexCount))
    {
        ErrorString(FormatString("GPU skinning: %d skinned vertices of %d bytes do not fit the destination's stream "
                                 "of %u vertices of %u bytes",
                                 m_VertexCount, ChannelBytes(), destination.GetVertexCount(),
                                 unsigned(destination.GetStream(0).stride)));
        return false;
    }
    return true;
}

bool TransformFeedbackSkinningInfo::CanSkin() const
{
    return m_Skinning != nullptr && m_Program != nullptr && m_VertexArray != 0 && m_Method != nullptr &&
           !m_SourceStale && m_VertexCount > 0 && m_VertexCount <= m_SourceVertexCount;
}

void TransformFeedbackSkinningInfo::Skin(bool flushNow)
{
    if (m_Skinning == nullptr)
        return;
    // Generated before queueing because its name is the low half of the key. Program 5 with
    // feedback object 3 gives 0x0000000500000003, so two meshes never share an entry.
    if (m_TransformFeedback == 0)
        GL().GenTransformFeedbacks(1, &m_TransformFeedback);
    // Without a program (it failed to build, or no bones came yet) the mesh is skipped.
    if (CanSkin() && DestinationFits())
        m_Skinning->Queue(*this, (uint64_t(m_Program->program) << 32) | m_TransformFeedback);
    // Runs the whole queue, even when this mesh was skipped.
    if (flushNow)
        m_Skinning->RunPending();
}

void TransformFeedbackSkinningInfo::RunPass()
{
    // The layout or destination may have changed since the mesh was queued.
    if (!CanSkin() || !DestinationFits())
        return;
    GLES3VBO& destination = static_cast<GLES3VBO&>(*m_DestVBO);
    if (GetDeviceCaps().isMaliEmulator)
        GL().Flush();
    // The feedback object holds the indexed buffer binding, so it must be bound before the
    // destination is attached.
    GL().BindTransformFeedback(GL_TRANSFORM_FEEDBACK, m_TransformFeedback);
    GL().BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, destination.GetTransformFeedbackBuffer());
    // The program has to be current before the method binds, since uniform uploads go to the
    // current program, and it may not change while feedback is active.
    UseProgramCached(GetBoundProgramCache(), m_Program->program);
    m_Method->Bind(m_Program->bonesLocation);
    GL().BindVertexArray(m_VertexArray);
    // Points give one output vertex per input vertex, in source order.
    GL().BeginTransformFeedback(GL_POINTS);
    GL().DrawArrays(GL_POINTS, 0, GLsizei(m_VertexCount));
    GL().EndTransformFeedback();
    GL().BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    m_Method->Unbind();
    GL().BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
}
