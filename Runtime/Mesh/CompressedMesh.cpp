/*
 * Converts a mesh to and from a block of bit-packed vectors. Compress reads the mesh's channels,
 * splits directions into x, y and sign bits, turns bone weights into 31sts and packs the results.
 * Decompress first checks the counts against each other and decodes the skin into local storage,
 * then resizes the mesh and unpacks into its channels. The encoder and decoder of each kind of
 * data are a pair that must change together, because the block stores no description of these
 * conventions. Transfer passes the vectors to the serializer in one fixed order.
 */
#include "Runtime/Mesh/CompressedMesh.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace compressedmesh_detail
{
// Bits per stored float for each kind of data; normals and tangents share the normal entry.
struct LevelBits
{
    int position, uv, normal;
};

// Higher levels spend fewer bits: a position component takes 20, 16 or 10. Other levels give zero
// bits, a size for which a packed vector holds a count but no data.
LevelBits BitsOfLevel(int level)
{
    switch (level)
    {
    case 1:
        return {20, 16, 8};
    case 2:
        return {16, 10, 8};
    case 3:
        return {10, 8, 6};
    default:
        return {0, 0, 0};
    }
}

// Weights are stored in units of 1/31, so a vertex is complete once its parts add up to 31.
// EncodeSkin and DecodeSkin both use that sum in place of a stored influence count.
constexpr uint32_t kWeightUnit = 31;

// Writes a variable number of entries per vertex: up to three weights, and up to four bone
// indices. The fourth weight is not stored, because the decoder can derive it as whatever is
// missing from 31.
void EncodeSkin(const std::vector<BoneInfluence>& skin, std::vector<uint32_t>& weights, std::vector<uint32_t>& indices)
{
    for (const BoneInfluence& influence : skin)
    {
        // Finds the last influence with a nonzero weight. It stays 0 when the other three are
        // zero, so a vertex stores at least its first bone.
        int last = 0;
        for (int j = 3; j >= 1; --j)
            if (influence.weight[j] != 0)
            {
                last = j;
                break;
            }
        uint32_t sum = 0;
        // Stops after the last used influence, or as soon as the sum reaches 31, because the
        // decoder stops reading there too. Weights 0.4, 0.3, 0.2, 0.1 scale to 12.4, 9.3 and 6.2
        // and are stored as 12, 9 and 6.
        for (int j = 0; j <= 2 && j <= last && sum <= kWeightUnit - 1; ++j)
        {
            const float scaled = influence.weight[j] * float(kWeightUnit);
            const uint32_t q = scaled > 0 ? uint32_t(std::min(scaled, float(kWeightUnit))) : 0u;
            weights.push_back(q);
            indices.push_back(uint32_t(influence.boneIndex[j]));
            sum += q;
        }
        // With four influences the fourth index alone is added; after 12, 9 and 6 its weight
        // decodes as 4/31. With fewer, the rounding loss goes to the last stored weight: 0.5, 0.3,
        // 0.2 become 15, 9, 6 and then 15, 9, 7, so the sum hits 31 and the decoder knows where
        // the vertex ends.
        if (last == 3 && sum <= kWeightUnit - 1)
            indices.push_back(uint32_t(influence.boneIndex[3]));
        else if (sum <= kWeightUnit - 1)
            weights.back() += kWeightUnit - sum;
    }
}

// False when the lists run out before every vertex is decoded.
bool DecodeSkin(const std::vector<uint32_t>& weights, const std::vector<uint32_t>& indices,
                std::vector<BoneInfluence>& skin)
{
    // Two separate cursors, because a vertex with four influences uses three weights but four
    // indices.
    size_t w = 0, i = 0;
    for (BoneInfluence& influence : skin)
    {
        influence = BoneInfluence();
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            if (w >= weights.size() || i >= indices.size())
                return false;
            const uint32_t q = weights[w++];
            influence.weight[k] = float(double(q) / kWeightUnit);
            influence.boneIndex[k] = int32_t(indices[i++]);
            sum += q;
            // A full sum ends this vertex; the next entry in both lists belongs to the following
            // one. The influences not reached keep the values of a default BoneInfluence.
            if (sum >= kWeightUnit)
                break;
            // Three weights that still fall short of 31 mean a fourth bone: its index is next in
            // the list and its weight is the remainder.
            if (k == 2)
            {
                if (i >= indices.size())
                    return false;
                influence.weight[3] = float(double(kWeightUnit - sum) / kWeightUnit);
                influence.boneIndex[3] = int32_t(indices[i++]);
                break;
            }
        }
    }
    return true;
}

// x and y of each direction, z's sign and (for tangents) w's sign apart.
void SplitDirections(const StrideIterator& it, uint32_t count, bool withW, std::vector<float>& pairs,
                     std::vector<uint32_t>& signs)
{
    // Appends two floats and one sign per direction, or two signs (z, then w) for tangents.
    // Decompress relies on this interleaving when it reads signs 2v and 2v + 1. A component of
    // exactly zero is recorded as not positive.
    for (uint32_t v = 0; v < count; ++v)
    {
        float value[4] = {0, 0, 0, 0};
        std::memcpy(value, it.pointer + size_t(v) * it.stride, sizeof(float) * (withW ? 4 : 3));
        pairs.push_back(value[0]);
        pairs.push_back(value[1]);
        signs.push_back(value[2] > 0 ? 1u : 0u);
        if (withW)
            signs.push_back(value[3] > 0 ? 1u : 0u);
    }
}

// Rebuilds a unit direction from x, y and the sign of z, then writes 12 bytes, or 16 when w is
// given. The pointer w therefore also selects between normal and tangent.
void WriteDirection(uint8_t* out, float x, float y, bool positiveZ, const float* w)
{
    // For a unit vector z² = 1 - x² - y²: x = 0.6 and y = 0 give z = 0.8. Quantisation can push x²
    // + y² above 1, where the root would be NaN, so x and y are scaled back to unit length and z
    // stays 0: (0.8, 0.7) becomes about (0.753, 0.659).
    const float s = 1 - x * x - y * y;
    float z = 0;
    if (s >= 0)
        z = std::sqrt(s);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
    }
    if (!positiveZ)
        z = -z;
    const float value[4] = {x, y, z, w != nullptr ? *w : 0.0f};
    std::memcpy(out, value, sizeof(float) * (w != nullptr ? 4 : 3));
}

// Guards the casts to float pointers in Compress: a channel in another format, or with too few
// components, is not read as floats.
bool IsFullFloat(const Mesh& mesh, int channel, int dimension)
{
    const ChannelInfo& info = mesh.GetVertexData().GetChannel(channel);
    return info.format == kChannelFormatFloat && info.dimension >= dimension;
}
}

using namespace compressedmesh_detail;

// Expects empty packed vectors, because a channel the mesh lacks is skipped and its vector is left
// as it was. The level affects the float data; indices, signs, colours and skin go through
// PackInts without it.
void CompressedMesh::Compress(Mesh& mesh, int level)
{
    const LevelBits bits = BitsOfLevel(level);
    const VertexData& data = mesh.GetVertexData();
    const uint32_t n = mesh.GetVertexCount();
    if (data.GetDataPtr() != nullptr)
    {
        const StrideIterator positions = data.MakeChannelIterator(kVertexChannelVertex);
        if (positions.pointer != nullptr && IsFullFloat(mesh, kVertexChannelVertex, 3))
            m_Vertices.PackFloats(reinterpret_cast<const float*>(positions.pointer), 3, positions.stride, int(n),
                                  bits.position, false);
    }
    // Indices are 16 bits wide, hence two bytes each in the copy. They are packed before the test
    // for vertex data below, so a mesh without vertices still stores its indices.
    std::vector<uint16_t> indices(mesh.GetTotalIndexCount());
    if (!indices.empty())
        std::memcpy(indices.data(), mesh.GetIndexBuffer().data(), indices.size() * 2);
    m_Triangles.PackInts(indices.data(), int(indices.size()));
    if (data.GetDataPtr() == nullptr)
        return;

    const bool uv0 = IsFullFloat(mesh, kVertexChannelTexCoord0, 2);
    const bool uv1 = IsFullFloat(mesh, kVertexChannelTexCoord1, 2);
    if (uv0 && uv1)
    {
        std::vector<Vector2f> first, second;
        mesh.GetUV(0, first);
        mesh.GetUV(1, second);
        // Both sets go into one vector, the whole first set followed by the whole second. With 8
        // vertices that makes 32 floats, and the doubled count is what tells Decompress that a
        // second set exists.
        first.insert(first.end(), second.begin(), second.end());
        m_UV.PackFloats(reinterpret_cast<const float*>(first.data()), 2, 8, int(first.size()), bits.uv, true);
    }
    else if (uv0)
    {
        const StrideIterator it = data.MakeChannelIterator(kVertexChannelTexCoord0);
        m_UV.PackFloats(reinterpret_cast<const float*>(it.pointer), 2, it.stride, int(n), bits.uv, true);
    }
    else if (uv1)
        ErrorStringObject("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                          "UVs will be dropped.",
                          mesh.GetInstanceID());

    if (IsFullFloat(mesh, kVertexChannelNormal, 3))
    {
        std::vector<float> pairs;
        std::vector<uint32_t> signs;
        SplitDirections(data.MakeChannelIterator(kVertexChannelNormal), n, false, pairs, signs);
        // Two floats per vertex at a stride of 8 bytes, the layout SplitDirections produces; the
        // signs go into their own vector.
        m_Normals.PackFloats(pairs.data(), 2, 8, int(n), bits.normal, false);
        m_NormalSigns.PackInts(signs.data(), int(signs.size()));
    }
    if (IsFullFloat(mesh, kVertexChannelTangent, 4))
    {
        std::vector<float> pairs;
        std::vector<uint32_t> signs;
        SplitDirections(data.MakeChannelIterator(kVertexChannelTangent), n, true, pairs, signs);
        m_Tangents.PackFloats(pairs.data(), 2, 8, int(n), bits.normal, false);
        m_TangentSigns.PackInts(signs.data(), int(signs.size()));
    }
    if (mesh.IsAvailable(kVertexChannelColor) &&
        data.GetChannel(kVertexChannelColor).format == kChannelFormatColor)
    {
        const StrideIterator it = data.MakeChannelIterator(kVertexChannelColor);
        // Gathers the 4-byte colours from their stride into one array, so that they can be packed
        // as plain integers.
        std::vector<uint32_t> colors(n);
        for (uint32_t v = 0; v < n; ++v)
            std::memcpy(&colors[v], it.pointer + size_t(v) * it.stride, 4);
        m_Colors.PackInts(colors.data(), int(n));
    }
    if (!mesh.GetSkin().empty())
    {
        std::vector<uint32_t> weights, boneIndices;
        EncodeSkin(mesh.GetSkin(), weights, boneIndices);
        m_Weights.PackInts(weights.data(), int(weights.size()));
        m_BoneIndices.PackInts(boneIndices.data(), int(boneIndices.size()));
    }
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    const PackedFloatVector* floats[] = {&m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_Tangents};
    const PackedIntVector* ints[] = {&m_Weights, &m_NormalSigns, &m_TangentSigns, &m_BoneIndices, &m_Triangles,
                                     &m_Colors};
    for (const PackedFloatVector* vector : floats)
        if (!vector->IsConsistent())
            return false;
    for (const PackedIntVector* vector : ints)
        if (!vector->IsConsistent())
            return false;
    // A vector of bit size 0 stores no data, so nothing bounds its count but
    // what a mesh can need: 16 floats of 65536 bind poses, 4 values a vertex.
    for (const PackedFloatVector* vector : floats)
        if (vector->m_BitSize == 0 && vector->m_NumItems > 16u * (Mesh::kMaxVertexCount + 1))
            return false;
    for (const PackedIntVector* vector : ints)
        if (vector->m_BitSize == 0 && vector->m_NumItems > 4u * (Mesh::kMaxVertexCount + 1))
            return false;
    // Positions define the vertex count and the other counts are tested against it. With 24
    // position floats n is 8, so texture coordinates need 16 or 32 values, normals 16 with 8
    // signs, tangents 16 with 16 signs and colours 8; weights may have up to 24 entries and bone
    // indices up to 32.
    const uint32_t n = m_Vertices.m_NumItems / 3;
    // Every per-vertex vector must cover exactly the vertices it describes.
    if ((m_UV.m_NumItems != 0 && m_UV.m_NumItems != 2 * n && m_UV.m_NumItems != 4 * n) ||
        (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n)) ||
        (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n)) ||
        (m_Colors.m_NumItems != 0 && m_Colors.m_NumItems != n) || m_BindPoses.m_NumItems % 16 != 0 ||
        m_Weights.m_NumItems > 3 * n || m_BoneIndices.m_NumItems > 4 * n ||
        m_Triangles.m_NumItems > 0x7FFFFFFFu / 2 || n > Mesh::kMaxVertexCount + 1)
        return false;

    // Indices and skin are unpacked into local vectors first. The skin lists can still turn out
    // too short while decoding, and at that point the mesh has not been touched.
    std::vector<uint16_t> indices(m_Triangles.m_NumItems);
    m_Triangles.UnpackInts(indices.data());
    std::vector<BoneInfluence> skin;
    if (m_Weights.m_NumItems != 0)
    {
        std::vector<uint32_t> weights(m_Weights.m_NumItems), boneIndices(m_BoneIndices.m_NumItems);
        m_Weights.UnpackInts(weights.data());
        m_BoneIndices.UnpackInts(boneIndices.data());
        skin.resize(n);
        if (!DecodeSkin(weights, boneIndices, skin))
            return false;
    }

    std::vector<uint8_t>& indexBuffer = mesh.GetIndexBufferForEditing();
    indexBuffer.resize(indices.size() * 2);
    if (!indices.empty())
        std::memcpy(indexBuffer.data(), indices.data(), indexBuffer.size());

    uint32_t channels = 0;
    if (m_Vertices.m_NumItems != 0)
        channels |= kPositionChannelMask;
    if (m_Normals.m_NumItems != 0)
        channels |= kNormalChannelMask;
    if (m_Colors.m_NumItems != 0)
        channels |= kColorChannelMask;
    if (m_UV.m_NumItems != 0)
        channels |= kTexCoord0ChannelMask;
    // The test for nonzero matters when n is 0: an absent vector would otherwise equal 4 * n and
    // add a second coordinate set.
    if (m_UV.m_NumItems != 0 && m_UV.m_NumItems == 4 * n)
        channels |= kTexCoord1ChannelMask;
    if (m_Tangents.m_NumItems != 0)
        channels |= kTangentChannelMask;
    // The values come out as 32-bit floats and colour words, so the layout is full precision.
    mesh.ResizeVertices(n, channels, mesh.GetStreamsLayout(), kFullPrecisionFormats);
    const VertexData& data = mesh.GetVertexData();
    if (data.GetDataPtr() == nullptr && n != 0)
        return false;
    // Sets the iterator as well as returning its pointer, so the stride used after a call belongs
    // to the channel just asked for. A null result means the mesh has no such channel and the
    // unpacking is skipped.
    auto channelFloats = [&](int channel, StrideIterator& it)
    {
        it = data.MakeChannelIterator(channel);
        return reinterpret_cast<float*>(it.pointer);
    };
    StrideIterator it;
    if (float* positions = channelFloats(kVertexChannelVertex, it))
        m_Vertices.UnpackFloats(positions, 3, it.stride, 0, int(n));
    if (float* uv = channelFloats(kVertexChannelTexCoord0, it))
        m_UV.UnpackFloats(uv, 2, it.stride, 0, int(n));
    // The second set starts after the 2 * n floats of the first, matching the order in which
    // Compress joined them.
    if (float* uv = channelFloats(kVertexChannelTexCoord1, it))
        m_UV.UnpackFloats(uv, 2, it.stride, int(2 * n), int(n));
    if (m_BindPoses.m_NumItems != 0)
    {
        // A matrix takes 16 floats; the earlier check that the count is a multiple of 16 makes
        // this division exact.
        std::vector<Matrix4x4f>& bindPoses = mesh.GetBindPosesForEditing();
        bindPoses.resize(m_BindPoses.m_NumItems / 16);
        m_BindPoses.UnpackFloats(&bindPoses[0][0], 16, sizeof(Matrix4x4f), 0, -1);
    }
    if (channelFloats(kVertexChannelNormal, it) != nullptr)
    {
        std::vector<float> pairs(2 * size_t(n));
        std::vector<uint32_t> signs(n);
        m_Normals.UnpackFloats(pairs.data(), 2, 8, 0, int(n));
        m_NormalSigns.UnpackInts(signs.data());
        for (uint32_t v = 0; v < n; ++v)
            WriteDirection(it.pointer + size_t(v) * it.stride, pairs[2 * v], pairs[2 * v + 1], signs[v] != 0, nullptr);
    }
    if (channelFloats(kVertexChannelTangent, it) != nullptr)
    {
        std::vector<float> pairs(2 * size_t(n));
        std::vector<uint32_t> signs(2 * size_t(n));
        m_Tangents.UnpackFloats(pairs.data(), 2, 8, 0, int(n));
        m_TangentSigns.UnpackInts(signs.data());
        for (uint32_t v = 0; v < n; ++v)
        {
            // The second sign of a tangent is its w, which comes back as exactly 1 or -1 whatever
            // its stored magnitude was.
            const float w = signs[2 * v + 1] != 0 ? 1.0f : -1.0f;
            WriteDirection(it.pointer + size_t(v) * it.stride, pairs[2 * v], pairs[2 * v + 1], signs[2 * v] != 0, &w);
        }
    }
    if (m_Colors.m_NumItems != 0)
    {
        std::vector<uint32_t> colors(n);
        m_Colors.UnpackInts(colors.data());
        it = data.MakeChannelIterator(kVertexChannelColor);
        for (uint32_t v = 0; v < n && it.pointer != nullptr; ++v)
            std::memcpy(it.pointer + size_t(v) * it.stride, &colors[v], 4);
    }
    // The skin is handed over by swap, without copying. This comes after ResizeVertices, so that
    // call chose its layout and resized using the skin the mesh held before.
    if (!skin.empty())
        mesh.GetSkinForEditing().swap(skin);
    return true;
}

// Both branches visit the vectors in the same order, and the binary form depends on that order:
// moving or inserting a line in one branch means doing the same in the other. The type-tree branch
// also passes the member names.
template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        m_Vertices.Transfer(transfer, "m_Vertices");
        m_UV.Transfer(transfer, "m_UV");
        m_BindPoses.Transfer(transfer, "m_BindPoses");
        m_Normals.Transfer(transfer, "m_Normals");
        m_Tangents.Transfer(transfer, "m_Tangents");
        m_Weights.Transfer(transfer, "m_Weights");
        m_NormalSigns.Transfer(transfer, "m_NormalSigns");
        m_TangentSigns.Transfer(transfer, "m_TangentSigns");
        m_BoneIndices.Transfer(transfer, "m_BoneIndices");
        m_Triangles.Transfer(transfer, "m_Triangles");
        m_Colors.Transfer(transfer, "m_Colors");
    }
    else
    {
        m_Vertices.Transfer(transfer);
        m_UV.Transfer(transfer);
        m_BindPoses.Transfer(transfer);
        m_Normals.Transfer(transfer);
        m_Tangents.Transfer(transfer);
        m_Weights.Transfer(transfer);
        m_NormalSigns.Transfer(transfer);
        m_TangentSigns.Transfer(transfer);
        m_BoneIndices.Transfer(transfer);
        m_Triangles.Transfer(transfer);
        m_Colors.Transfer(transfer);
    }
}

// The template body lives in this source file, so the instantiations other sources link against
// must be listed here; a new transfer type needs its own line.
template void CompressedMesh::Transfer(TypeTreeTransfer&);
template void CompressedMesh::Transfer(BinaryWriteTransfer&);
template void CompressedMesh::Transfer(BinaryReadTransfer&);
