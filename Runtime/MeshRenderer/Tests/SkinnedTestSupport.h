/*
 * Skinning output can be checked on the CPU here, because uploads, mappings and read-back all
 * share one byte vector. A ScopedSkinningDevice makes its own device the current one, buffers made
 * by that device are listed in its vbos, and Position reads what was uploaded or written through a
 * mapping. The counters record how often a buffer was filled, drawn or used as stream output.
 */
#pragma once
// What the skinned renderer tests share: a vertex buffer whose stream 0 can be mapped and read
// back, a device that makes them, and a two-bone arm mesh of four vertices along x.

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

namespace skinnedtests
{
class MappableVBO : public VBO
{
public:
    void UpdateVertexData(const VertexData& data) override
    {
        ++uploads;
        const StreamInfo& stream = data.GetStream(0);
        stride = stream.stride;
        count = data.GetVertexCount();
        mask = stream.channelMask;
        // Copies stride x count bytes from the stream's offset: a stride of 24 with four vertices
        // keeps 96 bytes. The assignment may move the storage, so a pointer from an earlier
        // mapping must not be used after a new upload.
        bytes.assign(data.GetDataPtr() + stream.offset, data.GetDataPtr() + stream.offset + size_t(stride) * count);
    }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t, int, uint32_t, uint32_t) override { ++draws; }
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamMapping& out, int stream) override
    {
        // Mapping fails, with the output untouched, until an upload has brought at least one byte.
        if (stream != 0 || bytes.empty())
            return false;
        // A pointer into the vector, not a copy, so writes through the mapping show up in Position
        // at once.
        out.data = bytes.data();
        out.stride = stride;
        out.vertexCount = count;
        out.channelMask = mask;
        m_StreamMapped[0] = true;
        return true;
    }
    void UnmapVertexStream(int) override { m_StreamMapped[0] = false; }
    void UseAsStreamOutput() override { ++streamOutputUses; }
    bool IsVertexBufferLost() const override { return lost; }
    int GetRuntimeMemorySize() const override { return 0; }

    Vector3f Position(uint32_t vertex) const
    {
        Vector3f p;
        // Takes the position to be the first thing in each vertex; the vertex index must be below
        // count.
        std::memcpy(&p, bytes.data() + size_t(vertex) * stride, sizeof p);
        return p;
    }

    std::vector<uint8_t> bytes;
    uint32_t stride = 0, count = 0, mask = 0;
    int uploads = 0, draws = 0, streamOutputUses = 0;
    // Set by a test to make the buffer report itself lost; nothing here changes it.
    bool lost = false;
};

class SkinningDevice : public NullGfxDevice
{
public:
    ~SkinningDevice() override
    {
        // Buffers already deleted through DeleteVBO are null here, and deleting null does nothing.
        for (MappableVBO* vbo : vbos)
            delete vbo;
    }
    VBO* CreateVBO() override
    {
        vbos.push_back(new MappableVBO());
        return vbos.back();
    }
    void DeleteVBO(VBO* vbo) override
    {
        for (MappableVBO*& alive : vbos)
            if (alive == vbo)
            {
                delete alive;
                // The slot is emptied rather than erased, so the other buffers keep their indices
                // and the destructor does not delete this one again.
                alive = nullptr;
            }
    }
    std::vector<MappableVBO*> vbos;
};

class ScopedSkinningDevice
{
public:
    ScopedSkinningDevice() : m_Previous(GetGfxDevice()) { SetGfxDevice(&device); }
    // This body runs before the device member is destroyed, so the current device never points at
    // a dead object.
    ~ScopedSkinningDevice() { SetGfxDevice(m_Previous); }
    SkinningDevice device;

private:
    GfxDevice* m_Previous;
};

// Vertices 0 and 1 at x = 0 and 1 follow bone 0 (bind pose at the origin); vertices 2 and 3 at
// x = 2 and 3 follow bone 1, bound at x = 1.5. Normals point up; two triangles.
inline Mesh* MakeArmMesh(bool withSkin = true)
{
    Mesh* mesh = CreateMeshObject();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    const int32_t triangles[6] = {0, 1, 2, 1, 3, 2};
    mesh->SetTrianglesInt32(triangles, 6, 0, kPrimitiveTriangles);
    if (withSkin)
    {
        BoneInfluence skin[4];
        for (int v = 0; v < 4; ++v)
        {
            skin[v].weight[0] = 1.0f;
            skin[v].boneIndex[0] = v < 2 ? 0 : 1;
        }
        mesh->SetBoneWeights(skin, 4);
        Matrix4x4f bindPoses[2];
        // A bind pose takes mesh space to bone space: vertex 2 at x = 2 becomes 0.5 from the bone,
        // and a bone standing at 1.5 puts it back at 2.
        bindPoses[1].SetTranslate(Vector3f(-1.5f, 0, 0));
        mesh->SetBindposes(bindPoses, 2);
        mesh->GetBoneNameHashes() = {11, 22};
    }
    mesh->RecalculateBounds();
    return mesh;
}
}  // namespace skinnedtests
