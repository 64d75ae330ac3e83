// The checked whole-array setters of Mesh that script code calls.

#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "Runtime/Mesh/PackedBitVector.h"
#include "Runtime/Objects/ComponentMessages.h"

// Replaces the positions and, when the count differs, resizes the whole mesh. The refusals all
// come before the first change, so a rejected array leaves the mesh as it was. A count of 0 is
// accepted even with a null pointer and empties the mesh, unless an index still refers to a
// vertex.
void Mesh::SetVertices(const Vector3f* positions, size_t count)
{
    if (m_StreamCompression != 0)
        return;
    if (count > kMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                          GetInstanceID());
        return;
    }
    if (count > 0 && positions == nullptr)
        return;
    const uint32_t oldCount = GetVertexCount();
    // Shrinking can leave an index without its vertex, so the index buffer is scanned first, in
    // steps of two bytes. Going from 8 vertices to 4 is refused as long as the buffer holds an
    // index from 4 to 7.
    if (count < oldCount)
        for (uint32_t byte = 0; byte + 1 < m_IndexBuffer.size(); byte += 2)
            if (IndexAt(byte) >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than "
                                  "are referenced by the triangles array.",
                                  GetInstanceID());
                return;
            }
    WaitOnCPUFence();
    // With the same count and a position channel in place, the layout is kept and the positions
    // are overwritten where they are.
    if (count != oldCount || !IsAvailable(kVertexChannelVertex))
    {
        FormatVertices(static_cast<uint32_t>(count), GetAvailableChannels() | kPositionChannelMask);
        // Added vertices have no values yet in the other channels, so those get defaults;
        // positions are left out because the loop below writes them all. Growing from 4 to 6
        // vertices with normals present fills normals 4 and 5.
        const uint32_t others = GetAvailableChannels() & ~uint32_t(kPositionChannelMask);
        if (oldCount != 0 && count > oldCount && others != 0)
            InitChannelsToDefault(oldCount, uint32_t(count) - oldCount, others);
    }
    // Taken after the formatting, since the address and stride must be those of the current
    // layout.
    StrideIterator it = m_VertexData.MakeChannelIterator(kVertexChannelVertex);
    for (size_t i = 0; i < count && it.pointer != nullptr; ++i)
        std::memcpy(it.pointer + i * size_t(it.stride), &positions[i], sizeof(Vector3f));
    SetChannelsDirty(kPositionChannelMask, false);
    if (count != oldCount)
    {
        ComputeBounds();
        SendMessageToUsers(kOnDidModifyMeshBounds);
        NotifyObjectUsers(kMeshUserBoundsChanged);
    }
}

// Makes a channel ready for its setter to write count full-precision elements. False means the
// caller must stop without writing. True also covers the empty array, which drops the channel; the
// caller's copy loop then runs zero times.
bool Mesh::PrepareChannel(int channel, size_t count, const char* scriptName)
{
    const uint32_t bit = 1u << channel;
    // Tested before the size comparison, which would otherwise reject an empty array on a mesh
    // that has vertices.
    if (count == 0)
    {
        FormatVertices(GetVertexCount(), GetAvailableChannels() & ~bit);
        return true;
    }
    if (count != GetVertexCount())
    {
        ErrorStringObject(std::string("Mesh.") + scriptName +
                              " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
                              "array.",
                          GetInstanceID());
        return false;
    }
    // The setters write 32-bit floats and colour words.
    const ChannelInfo& info = m_VertexData.GetChannel(channel);
    const ChannelFormatPair wanted = kFullPrecisionFormats.channels[channel];
    if (!IsAvailable(channel) || info.format != wanted.format || info.dimension != wanted.dimension)
    {
        // The resize takes formats for the whole vertex data, not for one channel. Channels
        // already stored keep their present format, absent ones take theirs from GetVertexFormats,
        // and the requested one overrides both.
        VertexChannelFormats formats = m_VertexData.GetChannelFormats();
        for (int c = 0; c < kVertexChannelCount; ++c)
            if (!m_VertexData.HasChannel(c))
                formats.channels[c] = GetVertexFormats().channels[c];
        formats.channels[channel] = wanted;
        ResizeVertices(GetVertexCount(), GetAvailableChannels() | bit, GetStreamsLayout(), formats);
    }
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, size_t count)
{
    if (m_StreamCompression != 0)
        return;
    // The wait comes before PrepareChannel, because that call may already rebuild the vertex data.
    WaitOnCPUFence();
    if (normals == nullptr)
        count = 0;
    // A size mismatch returns here, before the dirty flag and the message, so users are not
    // notified of a refused array.
    if (!PrepareChannel(kVertexChannelNormal, count, "normals"))
        return;
    const StrideIterator it = m_VertexData.MakeChannelIterator(kVertexChannelNormal);
    for (size_t i = 0; i < count && it.pointer != nullptr; ++i)
        std::memcpy(it.pointer + i * size_t(it.stride), &normals[i], sizeof(Vector3f));
    m_VerticesDirty = true;
    SendMessageToUsers(kOnDidModifyMesh);
}

void Mesh::SetUV(int set, const Vector2f* uvs, size_t count)
{
    if (m_StreamCompression != 0)
        return;
    WaitOnCPUFence();
    // Set 1 selects the second coordinate channel and every other value the first; the name used
    // in the error message follows the same choice.
    const int channel = set == 1 ? kVertexChannelTexCoord1 : kVertexChannelTexCoord0;
    if (uvs == nullptr)
        count = 0;
    if (!PrepareChannel(channel, count, set == 1 ? "uv2" : "uv"))
        return;
    const StrideIterator it = m_VertexData.MakeChannelIterator(channel);
    for (size_t i = 0; i < count && it.pointer != nullptr; ++i)
        std::memcpy(it.pointer + i * size_t(it.stride), &uvs[i], sizeof(Vector2f));
    SetChannelsDirty(1u << channel, false);
}

// Colours arrive as four consecutive floats per vertex, so rgba must hold count * 4 of them:
// colour 3 starts at rgba[12].
void Mesh::SetColors(const float* rgba, size_t count)
{
    if (m_StreamCompression != 0)
        return;
    WaitOnCPUFence();
    if (rgba == nullptr)
        count = 0;
    if (!PrepareChannel(kVertexChannelColor, count, "colors"))
        return;
    const StrideIterator it = m_VertexData.MakeChannelIterator(kVertexChannelColor);
    for (size_t i = 0; i < count && it.pointer != nullptr; ++i)
        PackColorChannels(it.pointer + i * size_t(it.stride), rgba + i * 4);
    m_VerticesDirty = true;
    SendMessageToUsers(kOnDidModifyMesh);
}

// The skin cache is cleared before the size check, so even a refused call drops it, while the
// weights themselves stay. An accepted array has one entry per vertex; an empty or null one
// removes the weights.
bool Mesh::SetBoneWeights(const BoneInfluence* weights, size_t count)
{
    WaitOnCPUFence();
    ClearSkinCache();
    if (weights == nullptr)
        count = 0;
    if (count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as "
                              "the Mesh.vertices array.",
                              GetInstanceID());
            return false;
        }
        m_Skin.assign(weights, weights + count);
        SendMessageToUsers(kOnDidModifyMesh);
    }
    else
        m_Skin.clear();
    RelayoutStreams();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* matrices, size_t count)
{
    // With a null array both pointers given to assign are null, an empty range that clears the
    // bind poses.
    if (matrices == nullptr)
        count = 0;
    m_BindPose.assign(matrices, matrices + count);
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    WaitOnCPUFence();
    const uint32_t count = GetVertexCount();
    // The count passed is the mesh's own, so the size test passes and the call just makes sure
    // that normals exist as floats. A mesh without vertices skips the work but still notifies its
    // users.
    if (count != 0 && PrepareChannel(kVertexChannelNormal, count, "normals"))
    {
        std::vector<uint32_t> triangles;
        GetAllTriangles(triangles);
        std::vector<Vector3f> positions, normals(count);
        GetVertices(positions);
        if (positions.size() == count)
        {
            RecalculateNormalsFromTriangles(positions.data(), triangles.data(), int(count),
                                            int(triangles.size() / 3), normals.data());
            const StrideIterator it = m_VertexData.MakeChannelIterator(kVertexChannelNormal);
            for (uint32_t v = 0; v < count && it.pointer != nullptr; ++v)
                std::memcpy(it.pointer + size_t(v) * it.stride, &normals[v], sizeof(Vector3f));
        }
    }
    m_VerticesDirty = true;
    SendMessageToUsers(kOnDidModifyMesh);
}

// The kSetTriangles16BitIndices flag is left out, since the elements here are 32 bits wide.
bool Mesh::SetTrianglesInt32(const int32_t* indices, uint32_t count, int submesh, int topology)
{
    return SetTriangles(indices, count, submesh, topology, kSetTrianglesMarkCollisionDirty);
}
