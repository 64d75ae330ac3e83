/*
 * Draws particles as copies of the renderer's meshes, transformed on the CPU and batched into the
 * device's dynamic vertex buffer. DrawMeshParticles gathers the usable meshes as slots, assigns
 * each particle a slot by its seed, then repeats: measure a batch, get a chunk of that size, fill
 * it, release it, set the matrices and draw. One normal and tangent mask, derived from the
 * shader's channels, decides the stride, the fields written and the channels requested, so these
 * have to change together. The slot table is built once per call, which keeps measuring and
 * writing in agreement.
 */
#include "Runtime/Particles/ParticleMeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
constexpr uint32_t kMeshSlotOffset = 0xBC524E5Fu;
constexpr uint32_t kBaseChannels = 0x0D;  // position, colour, first texture coordinate

// Position, colour and texture coordinate take 12 + 4 + 8 = 24 bytes, a normal adds 12 and a
// tangent 16. The sums must match the fields WriteMeshParticleVertices puts out; 0 marks a mask it
// cannot write.
size_t VertexStride(uint32_t normalTangentMask)
{
    switch (normalTangentMask)
    {
    case 0:
        return 24;
    case 0x02:
        return 36;
    case 0x22:
        return 52;
    default:
        return 0;
    }
}

uint8_t* Put(uint8_t* out, const void* value, size_t bytes)
{
    std::memcpy(out, value, bytes);
    return out + bytes;
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The particle's placement: turned about its axis by its rotation, at its position.
Matrix4x4f ParticleTransform(const ParticleArrays& p, size_t i)
{
    Vector3f axis(0.0f, 1.0f, 0.0f);
    if (p.hasRotationAxis)
    {
        const float length = Magnitude(p.rotationAxis[i]);
        // A zero, tiny or non-finite axis cannot be normalised, so the particle then turns about
        // Y. A NaN length fails the first comparison already.
        if (length > 1e-5f && std::isfinite(length))
            axis = p.rotationAxis[i] / length;
    }
    // A unit quaternion holds the sine and cosine of half the angle, with the rotation in radians.
    const float half = p.rotation[i] * 0.5f;
    const float s = std::sin(half);
    Matrix4x4f transform;
    transform.SetTR(p.position[i], Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
    return transform;
}
}  // namespace

// Stops at the first unusable mesh instead of skipping it, so the slots are numbered from 0
// without gaps and meshes after it are not used.
void CollectMeshParticleSlots(const ParticleSystemRenderer& renderer, std::vector<MeshParticleSlot>& slots)
{
    slots.clear();
    for (int j = 0; j < ParticleSystemRenderer::kMeshSlots; ++j)
    {
        const Mesh* mesh = renderer.GetCachedMesh(j);
        const std::vector<uint16_t>& indices = renderer.GetMeshIndices(j);
        if (mesh == nullptr || indices.empty() || mesh->GetVertexCount() == 0)
            break;
        // The cached indices outlive edits of the mesh: one that now names a missing vertex would
        // reach into the next particle's vertices or past the batch.
        const uint16_t highest = *std::max_element(indices.begin(), indices.end());
        if (highest >= mesh->GetVertexCount() || mesh->GetVertexCount() > kMaxMeshBatchVertices)
            break;
        slots.emplace_back();
        ReadParticleMeshVertices(*mesh, slots.back().vertices);
        // Only the vertices are copied. The indices still belong to the renderer, so a slot must
        // not outlive that list or a change to it.
        slots.back().indices = &indices;
    }
}

int ChooseMeshParticleSlot(uint32_t randomSeed, int slotCount)
{
    const float r = SeedRandom(randomSeed, kMeshSlotOffset);
    const float step = 1.0f / static_cast<float>(slotCount);
    // Both ends of a range count and the lower slot wins a tie: with 4 slots the step is 0.25, so
    // r = 0.25 gives slot 0 and r = 0.6 gives slot 2. The return after the loop covers an r that
    // rounding leaves above the last bound.
    for (int j = 0; j < slotCount; ++j)
        if (static_cast<float>(j) * step <= r && r <= static_cast<float>(j + 1) * step)
            return j;
    return slotCount - 1;
}

uint32_t MeshParticleNormalTangentMask(uint32_t shaderChannels)
{
    // Tangents bring normals along: 0x20 shifted right by 4 sets 0x02, so a shader asking for 0x20
    // alone gets 0x22. The result is thus 0, 0x02 or 0x22, the masks VertexStride knows.
    return (shaderChannels & 0x22u) | ((shaderChannels >> 4) & 0x02u);
}

// `count` is the end of the whole particle range, not a length from `first`. The result is at
// least 1 whenever first < count, since the limits are not tested for the first particle; the
// drawing loop relies on this to advance.
size_t CountMeshParticleBatch(const std::vector<MeshParticleSlot>& slots, const std::vector<int>& slotOfParticle,
                              size_t first, size_t count)
{
    uint32_t vertices = 0, indices = 0;
    size_t i = first;
    for (; i < count; ++i)
    {
        const MeshParticleSlot& slot = slots[size_t(slotOfParticle[i])];
        const uint32_t slotVertices = static_cast<uint32_t>(slot.vertices.positions.size());
        // The next mesh must fit whole: its last vertex needs a 16-bit index too.
        if (i > first && (vertices + slotVertices > kMaxMeshBatchVertices || indices > kMaxMeshBatchIndices))
            break;
        vertices += slotVertices;
        indices += static_cast<uint32_t>(slot.indices->size());
    }
    return i - first;
}

size_t WriteMeshParticleVertices(const MeshParticleSlot& slot, const Matrix4x4f& transform, float size,
                                 ColorRGBA32 color, uint32_t normalTangentMask, uint8_t* out)
{
    const size_t stride = VertexStride(normalTangentMask);
    if (stride == 0)
    {
        ErrorString("Invalid normalTangentMask");
        return 0;
    }
    const ParticleMeshVertices& mesh = slot.vertices;
    const Vector3f origin = transform.GetPosition();
    for (size_t v = 0; v < mesh.positions.size(); ++v)
    {
        uint8_t* w = out + v * stride;
        // MultiplyVector3 leaves out the translation, so the origin is added separately. Size
        // scales the mesh point before the turn, around the mesh's own origin.
        const Vector3f position = origin + transform.MultiplyVector3(mesh.positions[v] * size);
        w = Put(w, &position, sizeof position);
        if (normalTangentMask & 0x02)
        {
            // Size is left out here, so it does not change the normal's length.
            const Vector3f normal = transform.MultiplyVector3(mesh.normals[v]);
            w = Put(w, &normal, sizeof normal);
        }
        const ColorRGBA32 tinted = MultiplyParticleColor(color, mesh.colors[v]);
        w = Put(w, &tinted, sizeof tinted);
        w = Put(w, &mesh.uvs[v], sizeof(Vector2f));
        if (normalTangentMask & 0x20)
        {
            const Vector4f& t = mesh.tangents[v];
            // The w component is carried over unrotated, as it is a sign for the bitangent and not
            // part of the direction.
            const Vector4f tangent(transform.MultiplyVector3(Vector3f(t.x, t.y, t.z)), t.w);
            Put(w, &tangent, sizeof tangent);
        }
    }
    return mesh.positions.size() * stride;
}

void DrawMeshParticles(GfxDevice& device, const ParticleSystemRenderer& renderer, const ParticleArrays& p,
                       const ParticleRenderData& data, size_t count, const Matrix4x4f& view, const Matrix4x4f& world,
                       const VertexChannelBinding& channels)
{
    std::vector<MeshParticleSlot> slots;
    CollectMeshParticleSlots(renderer, slots);
    if (slots.empty() || count == 0)
        return;
    const int slotCount = static_cast<int>(slots.size());
    // Indexed by absolute particle number, like the particle arrays, so batches need no offset of
    // their own.
    std::vector<int> slotOfParticle(count);
    for (size_t i = 0; i < count; ++i)
        slotOfParticle[i] = ChooseMeshParticleSlot(p.randomSeed[i], slotCount);

    const uint32_t normalTangentMask = MeshParticleNormalTangentMask(channels.GetSourceMask());
    const size_t stride = VertexStride(normalTangentMask);
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (size_t first = 0; first < count;)
    {
        const size_t n = CountMeshParticleBatch(slots, slotOfParticle, first, count);
        uint32_t vertexCount = 0, indexCount = 0;
        // These sums run over the same slots as the writing loop below, so the chunk is exactly
        // filled.
        for (size_t i = first; i < first + n; ++i)
        {
            vertexCount += static_cast<uint32_t>(slots[size_t(slotOfParticle[i])].vertices.positions.size());
            indexCount += static_cast<uint32_t>(slots[size_t(slotOfParticle[i])].indices->size());
        }
        void* vertices = nullptr;
        void* indices = nullptr;
        // When no chunk is available, the batches already drawn stay and the remaining particles
        // are left out.
        if (!vbo.GetChunk(normalTangentMask | kBaseChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertices,
                          &indices))
            return;
        uint8_t* vertexOut = static_cast<uint8_t*>(vertices);
        uint16_t* indexOut = static_cast<uint16_t*>(indices);
        uint32_t base = 0;
        for (size_t i = first; i < first + n; ++i)
        {
            const MeshParticleSlot& slot = slots[size_t(slotOfParticle[i])];
            const size_t slotVertices = slot.vertices.positions.size();
            const float size = data.sizes[i];
            // Checked before the transform is built. A rejected particle still takes up its
            // vertices and indices, because the counts and the base of later particles include
            // them.
            if (IsFinite(p.position[i]) && std::isfinite(p.rotation[i]) && std::isfinite(size))
                WriteMeshParticleVertices(slot, ParticleTransform(p, i), size, data.colors[i], normalTangentMask,
                                          vertexOut);
            else
                // Nothing that is not a number reaches the device: the mesh collapses to a point.
                std::memset(vertexOut, 0, slotVertices * stride);
            vertexOut += slotVertices * stride;
            // Mesh indices start at 0 for each copy, so they are shifted by the vertices already
            // in the batch: after two 24-vertex meshes, index 5 becomes 53.
            for (uint16_t index : *slot.indices)
                *indexOut++ = static_cast<uint16_t>(base + index);
            base += static_cast<uint32_t>(slotVertices);
        }
        vbo.ReleaseChunk(vertexCount, indexCount);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        vbo.DrawChunk(channels);
        first += n;
    }
}
