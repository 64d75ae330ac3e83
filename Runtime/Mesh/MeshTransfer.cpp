// The stored form of Mesh in the four transfer kinds, and the check of a
// freshly read mesh's counts against each other.

#include <cstring>
#include <type_traits>

#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace meshtransfer_detail
{
// Stamped on the root node by TransferTypeTree. Mesh::Transfer neither writes nor tests it, so the
// binary stream described here carries no version number of its own.
constexpr int32_t kMeshVersion = 8;
constexpr int32_t kSubMeshVersion = 2;
constexpr int32_t kVector3NodeFlag = 0x200000;
// Five four-byte fields and the six floats of the bounding box: 20 + 24 = 44. A field added to
// TransferSubMesh changes this sum.
constexpr size_t kStoredSubMeshSize = 44;
// Three vectors of three floats and a four-byte index: 36 + 4 = 40.
constexpr size_t kStoredBlendShapeVertexSize = 40;
// Two four-byte counts and two one-byte flags make 10 bytes, which the closing Align pads to 12.
constexpr size_t kStoredMeshBlendShapeSize = 12;
// The size with an empty name: a four-byte string length, the hash, the frame index and the frame
// count. A longer name adds to it, so this is a lower bound and not the exact size.
constexpr size_t kStoredChannelMinimumSize = 16;
constexpr size_t kStoredMatrixSize = 64;
// m_Skin passes through TransferPlainArray as one block, so the struct in memory must be exactly
// the four weights and four bone indices that the type tree declares: 16 + 16 bytes.
static_assert(sizeof(BoneInfluence) == 32, "stored and memory layouts of BoneInfluence agree");

// ---- type tree ----

void TreeVector3(TypeTreeTransfer& transfer, const char* name)
{
    Vector3f v(0, 0, 0);
    transfer.BeginTransfer(name, "Vector3f", &v, kNoFieldFlags);
    // The flag goes on the node that is open at this point, so it has to be added between
    // BeginTransfer and EndTransfer of the Vector3f itself.
    transfer.AddActiveMetaFlags(kVector3NodeFlag);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    transfer.Transfer(v.z, "z");
    transfer.EndTransfer();
}

// The caller picks the flags because the box occurs in two roles: the mesh's own bounds carry the
// internal field flag, the box inside a submesh carries none.
void TreeAABB(TypeTreeTransfer& transfer, const char* name, int32_t flags)
{
    transfer.BeginTransfer(name, "AABB", nullptr, flags);
    TreeVector3(transfer, "m_Center");
    TreeVector3(transfer, "m_Extent");
    transfer.EndTransfer();
}

// A "vector" field whose element the callback describes.
template <class Element>
void TreeArray(TypeTreeTransfer& transfer, const char* name, int32_t flags, Element element)
{
    transfer.BeginTransfer(name, "vector", nullptr, flags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // Runs once however many elements the mesh holds, since a tree describes the element type and
    // not the contents.
    element();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

void TreeMatrix(TypeTreeTransfer& transfer, const char* name)
{
    transfer.BeginTransfer(name, "Matrix4x4f", nullptr, kNoFieldFlags);
    // Listed row by row, the order in which TransferMatrix emits the floats. Reordering one
    // without the other would label stored values with the wrong cell.
    const char* names[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                             "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    for (const char* element : names)
        transfer.Transfer(0.0f, element);
    transfer.EndTransfer();
}

// Describes the fields that Mesh::Transfer moves after the name. The binary calls there pass bare
// values without field names, so order, widths and alignment must be kept equal in both places by
// hand. Most values passed here are constants that supply a type; the vertex data and the
// compressed block describe themselves.
void TreeOfMesh(TypeTreeTransfer& transfer, VertexData& vertexData, CompressedMesh& compressed)
{
    constexpr int32_t kField = kInternalFieldFlag;
    TreeArray(transfer, "m_SubMeshes", kField,
              [&]
              {
                  transfer.BeginTransfer("data", "SubMesh", nullptr, kNoFieldFlags);
                  transfer.SetVersion(kSubMeshVersion);
                  transfer.Transfer(uint32_t(0), "firstByte");
                  transfer.Transfer(uint32_t(0), "indexCount");
                  transfer.Transfer(int32_t(0), "topology");
                  transfer.Transfer(uint32_t(0), "firstVertex");
                  transfer.Transfer(uint32_t(0), "vertexCount");
                  TreeAABB(transfer, "localAABB", kNoFieldFlags);
                  transfer.EndTransfer();
              });
    transfer.BeginTransfer("m_Shapes", "BlendShapeData", nullptr, kField);
    TreeArray(transfer, "vertices", kNoFieldFlags,
              [&]
              {
                  transfer.BeginTransfer("data", "BlendShapeVertex", nullptr, kNoFieldFlags);
                  TreeVector3(transfer, "vertex");
                  TreeVector3(transfer, "normal");
                  TreeVector3(transfer, "tangent");
                  transfer.Transfer(uint32_t(0), "index");
                  transfer.EndTransfer();
              });
    TreeArray(transfer, "shapes", kNoFieldFlags,
              [&]
              {
                  transfer.BeginTransfer("data", "MeshBlendShape", nullptr, kNoFieldFlags);
                  transfer.Transfer(uint32_t(0), "firstVertex");
                  transfer.Transfer(uint32_t(0), "vertexCount");
                  transfer.Transfer(false, "hasNormals");
                  transfer.Transfer(false, "hasTangents");
                  // Matches the Align in TransferMeshBlendShape: the two flags end at byte 10 of
                  // the record and the next record starts at byte 12.
                  transfer.Align();
                  transfer.EndTransfer();
              });
    TreeArray(transfer, "channels", kNoFieldFlags,
              [&]
              {
                  transfer.BeginTransfer("data", "MeshBlendShapeChannel", nullptr, kNoFieldFlags);
                  transfer.TransferString(std::string(), "name", kField);
                  transfer.Transfer(uint32_t(0), "nameHash");
                  transfer.Transfer(int32_t(0), "frameIndex");
                  transfer.Transfer(int32_t(0), "frameCount");
                  transfer.EndTransfer();
              });
    TreeArray(transfer, "fullWeights", kNoFieldFlags, [&] { transfer.Transfer(0.0f, "data"); });
    transfer.EndTransfer();
    TreeArray(transfer, "m_BindPose", kField, [&] { TreeMatrix(transfer, "data"); });
    TreeArray(transfer, "m_BoneNameHashes", kField, [&] { transfer.Transfer(uint32_t(0), "data"); });
    transfer.Transfer(uint32_t(0), "m_RootBoneNameHash", kField);
    transfer.Transfer(uint8_t(0), "m_MeshCompression", kField);
    transfer.Transfer(uint8_t(0), "m_StreamCompression", kField);
    transfer.Transfer(false, "m_IsReadable", kField);
    transfer.Transfer(false, "m_KeepVertices", kField);
    transfer.Transfer(false, "m_KeepIndices", kField);
    // Five one-byte fields precede this, so without the padding the index buffer's count would
    // start off a four-byte boundary.
    transfer.Align();
    // Spelled out instead of using TreeArray because the alignment belongs inside the vector node,
    // after its array is closed. An index buffer can end on an odd multiple of two bytes, for
    // example three 16-bit indices in 6 bytes.
    transfer.BeginTransfer("m_IndexBuffer", "vector", nullptr, kField);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.Transfer(uint8_t(0), "data");
    transfer.EndArrayTransfer();
    transfer.Align();
    transfer.EndTransfer();
    TreeArray(transfer, "m_Skin", kField,
              [&]
              {
                  transfer.BeginTransfer("data", "BoneInfluence", nullptr, kNoFieldFlags);
                  for (const char* name : {"weight[0]", "weight[1]", "weight[2]", "weight[3]"})
                      transfer.Transfer(0.0f, name);
                  for (const char* name : {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"})
                      transfer.Transfer(int32_t(0), name);
                  transfer.EndTransfer();
              });
    transfer.BeginTransfer("m_VertexData", "VertexData", &vertexData, kField);
    vertexData.Transfer(transfer);
    transfer.EndTransfer();
    transfer.Align();
    // Described for every mesh, compressed or not, because the binary form contains this block in
    // either case.
    transfer.BeginTransfer("m_CompressedMesh", "CompressedMesh", &compressed, kField);
    compressed.Transfer(transfer);
    transfer.EndTransfer();
    TreeAABB(transfer, "m_LocalAABB", kField);
    transfer.Transfer(int32_t(0), "m_MeshUsageFlags", kField);
}

// ---- binary ----

template <class TransferFunction>
void TransferVector3(TransferFunction& transfer, Vector3f& v)
{
    transfer.Transfer(v.x);
    transfer.Transfer(v.y);
    transfer.Transfer(v.z);
}

template <class TransferFunction>
void TransferAABB(TransferFunction& transfer, AABB& box)
{
    TransferVector3(transfer, box.center);
    TransferVector3(transfer, box.extents);
}

template <class TransferFunction>
void TransferSubMesh(TransferFunction& transfer, SubMesh& subMesh)
{
    transfer.Transfer(subMesh.firstByte);
    transfer.Transfer(subMesh.indexCount);
    transfer.Transfer(subMesh.topology);
    transfer.Transfer(subMesh.firstVertex);
    transfer.Transfer(subMesh.vertexCount);
    TransferAABB(transfer, subMesh.localAABB);
}

// Stored row by row: e<row><column> is memory element column * 4 + row.
template <class TransferFunction>
void TransferMatrix(TransferFunction& transfer, Matrix4x4f& matrix)
{
    // The second float stored is row 0, column 1, which is memory element 4; the fifth is row 1,
    // column 0, which is memory element 1. The same loop serves reading and writing, so a round
    // trip restores the matrix.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(matrix[column * 4 + row]);
}

template <class TransferFunction>
void TransferBlendShapeVertex(TransferFunction& transfer, BlendShapeVertex& vertex)
{
    TransferVector3(transfer, vertex.vertex);
    TransferVector3(transfer, vertex.normal);
    TransferVector3(transfer, vertex.tangent);
    transfer.Transfer(vertex.index);
}

template <class TransferFunction>
void TransferMeshBlendShape(TransferFunction& transfer, MeshBlendShape& shape)
{
    transfer.Transfer(shape.firstVertex);
    transfer.Transfer(shape.vertexCount);
    transfer.Transfer(shape.hasNormals);
    transfer.Transfer(shape.hasTangents);
    transfer.Align();
}

void TransferChannel(BinaryWriteTransfer& transfer, MeshBlendShapeChannel& channel)
{
    // Building the string from c_str() ends it at the first zero byte, so that is the text and
    // length that get stored.
    transfer.TransferString(std::string(channel.name.c_str()));
    transfer.Align();
    transfer.Transfer(channel.nameHash);
    transfer.Transfer(channel.frameIndex);
    transfer.Transfer(channel.frameCount);
}

// Mirrors the writing overload field by field. The hash is taken from the stream as stored and is
// not recomputed from the name.
void TransferChannel(BinaryReadTransfer& transfer, MeshBlendShapeChannel& channel)
{
    std::string name;
    transfer.TransferString(name);
    transfer.Align();
    // The text is read into a temporary std::string first, then handed to the channel's own string
    // type with the geometry memory label.
    channel.name.Set(name.c_str(), kMemGeometry);
    transfer.Transfer(channel.nameHash);
    transfer.Transfer(channel.frameIndex);
    transfer.Transfer(channel.frameCount);
}

// A count, then each element; reading sizes the array once to the count.
template <class T, class Element>
void TransferArray(BinaryWriteTransfer& transfer, std::vector<T>& values, size_t, Element element)
{
    transfer.WriteArraySize(int32_t(values.size()));
    for (T& value : values)
        element(value);
}

// Takes the same arguments as the writing overload, which ignores the minimum size, so that a
// single call in Mesh::Transfer compiles for both directions.
template <class T, class Element>
void TransferArray(BinaryReadTransfer& transfer, std::vector<T>& values, size_t minimumElementSize, Element element)
{
    int32_t count = 0;
    transfer.ReadArraySize(count, minimumElementSize);
    // Swapping in a fresh vector drops the old elements and their capacity, so each callback fills
    // a newly constructed element and nothing from before the read survives.
    std::vector<T>(static_cast<size_t>(count)).swap(values);
    for (T& value : values)
        element(value);
}

// Plain records whose stored layout is their memory layout: one block.
template <class T>
void TransferPlainArray(BinaryWriteTransfer& transfer, std::vector<T>& values)
{
    transfer.WriteArraySize(int32_t(values.size()));
    // An empty array is stored as its count alone. Three BoneInfluence records give a count of 3
    // and then one block of 96 bytes.
    if (!values.empty())
        transfer.WriteDirect(values.data(), values.size() * sizeof(T));
}

template <class T>
void TransferPlainArray(BinaryReadTransfer& transfer, std::vector<T>& values)
{
    int32_t count = 0;
    // Stored and memory sizes agree for these types, so sizeof(T) is the exact element size here
    // and not just a minimum.
    transfer.ReadArraySize(count, sizeof(T));
    std::vector<T>(static_cast<size_t>(count)).swap(values);
    if (count > 0)
        transfer.ReadDirect(values.data(), values.size() * sizeof(T));
}
}

using namespace meshtransfer_detail;

// The one definition of the binary field order, shared by reader and writer. Up to the flags both
// directions run the same calls; after them they part, because writing may have to compress and
// reading may have to decompress.
template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    TransferName(transfer);
    TransferArray(transfer, m_SubMeshes, kStoredSubMeshSize,
                  [&](SubMesh& subMesh) { TransferSubMesh(transfer, subMesh); });
    TransferArray(transfer, m_Shapes.vertices, kStoredBlendShapeVertexSize,
                  [&](BlendShapeVertex& vertex) { TransferBlendShapeVertex(transfer, vertex); });
    TransferArray(transfer, m_Shapes.shapes, kStoredMeshBlendShapeSize,
                  [&](MeshBlendShape& shape) { TransferMeshBlendShape(transfer, shape); });
    TransferArray(transfer, m_Shapes.channels, kStoredChannelMinimumSize,
                  [&](MeshBlendShapeChannel& channel) { TransferChannel(transfer, channel); });
    TransferPlainArray(transfer, m_Shapes.fullWeights);
    TransferArray(transfer, m_BindPose, kStoredMatrixSize, [&](Matrix4x4f& matrix) { TransferMatrix(transfer, matrix); });
    TransferPlainArray(transfer, m_BoneNameHashes);
    transfer.Transfer(m_RootBoneNameHash);
    // Has to be transferred before the plain-or-compressed choice below: when reading, that choice
    // depends on the value just loaded.
    transfer.Transfer(m_MeshCompression);
    transfer.Transfer(m_StreamCompression);
    transfer.Transfer(m_IsReadable);
    transfer.Transfer(m_KeepVertices);
    transfer.Transfer(m_KeepIndices);
    transfer.Align();

    // Clones copy the plain data exactly; otherwise a compressed mesh travels in the compressed block.
    const bool plain = m_MeshCompression == 0 || transfer.IsClone();
    // Decided at compile time, so each instantiation contains just its own direction. Both
    // branches move the same sequence: indices, alignment, skin, vertex data, alignment,
    // compressed block.
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        // With m_MeshCompression 2, an ordinary write takes the other branch and stores empty
        // plain arrays, while a clone comes here and stores the real ones. With 0 both come here.
        if (plain)
        {
            TransferPlainArray(transfer, m_IndexBuffer);
            transfer.Align();
            TransferPlainArray(transfer, m_Skin);
            m_VertexData.Transfer(transfer);
        }
        else
        {
            std::vector<uint8_t> noIndices;
            std::vector<BoneInfluence> noSkin;
            VertexData noVertices;
            TransferPlainArray(transfer, noIndices);
            transfer.Align();
            TransferPlainArray(transfer, noSkin);
            noVertices.Transfer(transfer);
        }
        transfer.Align();
        CompressedMesh compressed;
        // A plain mesh still writes a block, a default-constructed one, because the reader
        // consumes one without asking.
        if (!plain)
            compressed.Compress(*this, m_MeshCompression);
        compressed.Transfer(transfer);
    }
    else
    {
        // For a compressed mesh the plain fields are read into these locals and dropped. Reading
        // them is still needed to move the stream on to the compressed block.
        std::vector<uint8_t> ignoredIndices;
        std::vector<BoneInfluence> ignoredSkin;
        VertexData ignoredVertices;
        TransferPlainArray(transfer, plain ? m_IndexBuffer : ignoredIndices);
        transfer.Align();
        TransferPlainArray(transfer, plain ? m_Skin : ignoredSkin);
        (plain ? m_VertexData : ignoredVertices).Transfer(transfer);
        transfer.Align();
        CompressedMesh compressed;
        compressed.Transfer(transfer);
        // Cleared on each read so that a refusal from an earlier read of the same object does not
        // linger. A plain mesh leaves it false.
        m_CompressedBlockRefused = false;
        if (!plain)
        {
            // The plain data went to the ignored locals, so these members still hold whatever the
            // mesh had before the read. They are emptied before Decompress fills the mesh.
            std::vector<uint8_t>().swap(m_IndexBuffer);
            m_Skin.clear();
            VertexData empty;
            m_VertexData.Swap(empty);
            // A refused block does not end the read: the flag records it, and the bounds and usage
            // flags that follow are still taken from the stream.
            m_CompressedBlockRefused = !compressed.Decompress(*this);
        }
    }
    // Comes after decompression, so the bounds the mesh ends up with are the stored ones.
    TransferAABB(transfer, m_LocalAABB);
    transfer.Transfer(m_MeshUsageFlags);
}

// The template body is visible in this file alone, so these instantiations are what other code
// links against. The type tree and the pointer remap have functions of their own below.
template void Mesh::Transfer(BinaryReadTransfer&);
template void Mesh::Transfer(BinaryWriteTransfer&);

void Mesh::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Mesh::TransferRead(BinaryReadTransfer& transfer)
{
    // Comes before Transfer because the read replaces the index, skin and vertex buffers in place.
    WaitOnCPUFence();
    Transfer(transfer);
    // The skin data has just been replaced, so the cache is dropped after the transfer and not
    // before it.
    ClearSkinCache();
    m_VerticesDirty = m_IndicesDirty = true;
    // Runs last because it compares counts across fields, which needs the whole mesh loaded,
    // including anything Decompress produced.
    ValidateLoadedData();
}

void Mesh::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The vertex data is the one member visited in this pass; the remaining fields are not offered
    // to the remapper.
    m_VertexData.Transfer(transfer);
}

void Mesh::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Mesh", this, kNoFieldFlags);
    transfer.SetVersion(kMeshVersion);
    TransferName(transfer);
    // The mesh keeps no compressed block as a member, so an empty local serves as the object to
    // describe.
    CompressedMesh compressed;
    TreeOfMesh(transfer, m_VertexData, compressed);
    transfer.EndTransfer();
}
