// Meshes in the particle system: the renderer's mesh slots and mesh particles with their vertex
// layouts and 16-bit batches, and the shape module's emission from mesh vertices, edges and
// triangles with its caches following the mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleMeshGeometry.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

using namespace particletests;

namespace
{
// Keeps every chunk with its vertex bytes and indices.
class MeshChunkVBO final : public DynamicVBO
{
public:
    // What one GetChunk call asked for and what the matching ReleaseChunk and DrawChunk reported.
    // The vectors keep their requested size, so the two counts tell how much of them was really
    // filled.
    struct Chunk
    {
        uint32_t channelMask = 0;
        int renderMode = -1;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
        bool drawn = false;
    };
    std::vector<Chunk> chunks;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        Chunk chunk;
        chunk.channelMask = channelMask;
        chunk.renderMode = renderMode;
        // 52 bytes is the largest vertex stride checked in these tests, so the buffer is big
        // enough for each of their layouts. The fill pattern makes vertices that were not written
        // stand out.
        chunk.vertices.assign(size_t(maxVertices) * 52, 0xCD);
        chunk.indices.assign(maxIndices, 0xCDCD);
        // The caller's pointers are taken from the stored chunk after this move. They stay good
        // when the outer vector grows, because moving a chunk hands over its buffers without
        // copying them.
        chunks.push_back(std::move(chunk));
        *outVertices = chunks.back().vertices.data();
        *outIndices = chunks.back().indices.data();
        return true;
    }
    // Applies to the newest chunk, so a GetChunk call must come first.
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        chunks.back().vertexCount = vertexCount;
        chunks.back().indexCount = indexCount;
    }
    void DrawChunk(const VertexChannelBinding&) override { chunks.back().drawn = true; }
};

class MeshChunkDevice final : public RecordingGfxDevice
{
public:
    MeshChunkVBO vbo;
    DynamicVBO& GetDynamicVBO() override { return vbo; }
};

// Counts the entries in the mesh's user list, which shows whether a renderer joined it twice or
// left an old entry behind.
size_t CountUsers(Mesh& mesh)
{
    size_t users = 0;
    mesh.GetObjectUsers().ForEachOwner([&users](Object*) { ++users; });
    return users;
}

// The vertices are packed bytes, so the vector is copied out instead of read through a cast
// pointer.
Vector3f ReadVector(const uint8_t* bytes)
{
    Vector3f v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

class ParticleMeshTest : public ParticleTest
{
protected:
    void TearDown() override
    {
        // Meshes are remembered by id because several tests delete theirs early; the lookup then
        // gives null and the mesh is not destroyed a second time.
        for (int id : m_Meshes)
            if (Object* mesh = Object::IDToPointer(id))
                DestroyObjectHighLevel(mesh, false);
        ParticleTest::TearDown();
    }

    // Builds a mesh with one submesh of 16-bit indices. Vertices are set before the triangles that
    // refer to them. The result is checked with EXPECT, as a fatal assertion needs a function
    // returning void.
    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices,
                   int topology = kPrimitiveTriangles)
    {
        Mesh* mesh = CreateMeshObject();
        mesh->SetVertices(positions.data(), positions.size());
        EXPECT_TRUE(mesh->SetTriangles(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology,
                                       kSetTriangles16BitIndices));
        m_Meshes.push_back(mesh->GetInstanceID());
        return *mesh;
    }

    // The triangle (1, 0, 0), (0, 1, 0), (0, 0, 0) facing +z.
    Mesh& MakeTriangle()
    {
        Mesh& mesh = MakeMesh({Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 0)}, {0, 1, 2});
        const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
        mesh.SetNormals(normals, 3);
        return mesh;
    }

    // A mesh of `vertices` vertices (on a line) with one triangle naming the first two and the last.
    Mesh& MakeWideMesh(uint32_t vertices)
    {
        // Needs at least 3 vertices for three different corners and at most 65536 for the last
        // index to fit 16 bits. With 30000 the triangle is 0, 1, 29999.
        std::vector<Vector3f> positions(vertices);
        for (uint32_t v = 0; v < vertices; ++v)
            positions[v] = Vector3f(static_cast<float>(v), 0, 0);
        return MakeMesh(positions, {0, 1, static_cast<uint16_t>(vertices - 1)});
    }

    // The system must still have its renderer; the result is dereferenced without a check.
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system) { return *GetParticleSystemRenderer(system); }

    // A renderer in mesh mode with these meshes in its four fields, loaded.
    ParticleSystemRenderer& MeshRenderer(ParticleSystem& system, std::initializer_list<Mesh*> meshes)
    {
        // Takes at most four meshes. A null entry writes id 0, which leaves a gap in the fields
        // for the packing test.
        ParticleSystemRenderer& renderer = RendererOf(system);
        renderer.renderMode = kParticleRenderMesh;
        int slot = 0;
        for (Mesh* mesh : meshes)
            renderer.meshIDs[slot++] = mesh != nullptr ? mesh->GetInstanceID() : 0;
        // Loading is what turns the ids into cached meshes and index lists, so setting the fields
        // alone is not enough.
        renderer.AwakeFromLoad(kDefaultAwakeFromLoad);
        return renderer;
    }

    // A system emitting from the mesh through the shape module, still and at the origin.
    ParticleSystem& MeshEmitter(Mesh& mesh, int placement, uint32_t seed = 3)
    {
        ParticleSystem& system = MakeSystem(seed);
        ShapeModule& shape = system.GetShapeModule();
        shape.type = kShapeMesh;
        shape.placementMode = placement;
        shape.meshInstanceID = mesh.GetInstanceID();
        // Resolves the id and joins the shape module to the mesh; later edits to the mesh are then
        // picked up without another call.
        shape.AwakeFromLoad(system.GetReadOnlyState());
        // A known speed lets the normal test expect a velocity of exactly (0, 0, 2).
        system.GetInitialModule().startSpeed.SetScalar(2.0f);
        system.GetInitialModule().maxNumParticles = 100000;
        return system;
    }

    std::vector<int> m_Meshes;
};

TEST_F(ParticleMeshTest, MeshSlotsPackToTheFrontAndAMeshListedTwiceJoinsItsUsersOnce)
{
    Mesh& a = MakeTriangle();
    Mesh& b = MakeTriangle();
    Mesh& twoSubmeshes = MakeTriangle();
    // Makes this mesh unfit for a slot: the renderer accepts meshes with a single submesh.
    twoSubmeshes.SetSubMeshCount(2, false);

    ParticleSystem& first = MakeSystem();
    ParticleSystemRenderer& renderer = MeshRenderer(first, {nullptr, &a});
    EXPECT_EQ(renderer.GetCachedMesh(0), &a) << "\"m_Mesh\" null and \"m_Mesh1\" valid: slot 0";
    EXPECT_EQ(renderer.GetMeshIndices(0), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr);

    ParticleSystem& second = MakeSystem();
    ParticleSystemRenderer& skipping = MeshRenderer(second, {&twoSubmeshes, nullptr, &b});
    EXPECT_EQ(skipping.GetCachedMesh(0), &b) << "a two-submesh mesh is skipped";
    // A skipped mesh must not gain a user either, or it would go on notifying a renderer that does
    // not draw it.
    EXPECT_EQ(CountUsers(twoSubmeshes), 0u);

    ParticleSystem& third = MakeSystem();
    // The same mesh may fill two slots, which gives it a larger share of the particles, but the
    // renderer is one user of it all the same.
    ParticleSystemRenderer& twice = MeshRenderer(third, {&b, &b, &a});
    EXPECT_EQ(twice.GetCachedMesh(0), &b);
    EXPECT_EQ(twice.GetCachedMesh(1), &b);
    EXPECT_EQ(twice.GetCachedMesh(2), &a);
    EXPECT_EQ(CountUsers(b), 2u) << "the second renderer and this one, once";

    // Loading again leaves no stale membership behind.
    twice.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(CountUsers(b), 2u);

    // Deletion clears slots in place, while loading packs them to the front. Slot 2 therefore
    // keeps its mesh although slots 0 and 1 are now empty.
    DestroyObjectHighLevel(&b, false);
    EXPECT_EQ(twice.GetCachedMesh(0), nullptr) << "deletion clears both slots";
    EXPECT_EQ(twice.GetCachedMesh(1), nullptr);
    EXPECT_EQ(twice.GetCachedMesh(2), &a) << "later slots keep their place";
    EXPECT_EQ(skipping.GetCachedMesh(0), nullptr);
}

TEST_F(ParticleMeshTest, StripsBecomeTriangleListsAndOtherTopologiesGiveNoIndices)
{
    // The strip 0 1 2 3 with a degenerate 2 2 dropped.
    Mesh& strip = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)},
                           {0, 1, 2, 3}, kPrimitiveTriangleStrip);
    Mesh& lines = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {0, 1}, kPrimitiveLines);
    ParticleSystem& system = MakeSystem();
    // Four strip vertices give two triangles, hence six list indices. The line mesh is valid as an
    // object but has no triangles to offer.
    ParticleSystemRenderer& renderer = MeshRenderer(system, {&strip, &lines});
    EXPECT_EQ(renderer.GetMeshIndices(0).size(), 6u);
    EXPECT_EQ(renderer.GetCachedMesh(1), &lines) << "a line mesh keeps its slot";
    EXPECT_TRUE(renderer.GetMeshIndices(1).empty());
    std::vector<MeshParticleSlot> slots;
    CollectMeshParticleSlots(renderer, slots);
    EXPECT_EQ(slots.size(), 1u) << "a slot without indices ends the drawn slots";
}

TEST_F(ParticleMeshTest, NormalAndTangentChannelsFollowThePass)
{
    struct Case
    {
        // Bit 0x02 stands for the normal and 0x20 for the tangent; the other bits are dropped. A
        // tangent brings the normal with it, so 0x20 gives 0x22, while 0x0F keeps just 0x02.
        uint32_t shaderChannels, expected;
    } cases[] = {{0x00, 0x00}, {0x0D, 0x00}, {0x02, 0x02}, {0x0F, 0x02}, {0x20, 0x22}, {0x2F, 0x22}};
    for (const Case& c : cases)
        EXPECT_EQ(MeshParticleNormalTangentMask(c.shaderChannels), c.expected) << c.shaderChannels;
}

TEST_F(ParticleMeshTest, MeshParticleVerticesMatchHandValues)
{
    Mesh& triangle = MakeTriangle();
    // White, half grey at half alpha, and transparent black, so each vertex shows a different end
    // or the middle of the tint formula.
    const float colors[12] = {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0};
    triangle.SetColors(colors, 3);
    ParticleSystem& system = MakeSystem();
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSize.SetScalar(2.0f);
    system.Emit(1);
    ParticleArrays& p = system.GetParticles();
    ParticleSystemRenderer& renderer = MeshRenderer(system, {&triangle});
    // Drawing switches the rotation axes on; a quarter turn about z at (1, 2, 3).
    MeshChunkDevice device;
    // This first draw is made for its side effect: it gives the particles their rotation axes,
    // without which there would be no axis to set below.
    GenerateAndDrawParticles(device, 1e9f, 0.0f, system, renderer, VertexChannelBinding(), nullptr, 1);
    ASSERT_TRUE(p.hasRotationAxis);
    p.position[0] = Vector3f(1, 2, 3);
    // The axis is deliberately not of length 1. The expected positions are those of a plain
    // quarter turn, so its length must not affect the result.
    p.rotationAxis[0] = Vector3f(0, 0, 5);
    p.rotation[0] = 1.5707964f;
    p.color[0] = ColorRGBA32(255, 128, 0, 255);

    struct Layout
    {
        VertexChannelBinding channels;
        uint32_t mask;
        size_t stride;
    } layouts[3];
    // Position takes 12 bytes, colour 4, and 8 more make the 24 of the plain layout. A normal adds
    // 12 and a tangent 16, giving 36 and 52. Binding the tangent alone still yields the normal's
    // bit in 0x2F.
    layouts[0].mask = 0x0D;
    layouts[0].stride = 24;
    layouts[1].channels.Bind(kVertexChannelNormal, 1);
    layouts[1].mask = 0x0F;
    layouts[1].stride = 36;
    layouts[2].channels.Bind(kVertexChannelTangent, 2);
    layouts[2].mask = 0x2F;
    layouts[2].stride = 52;
    for (const Layout& layout : layouts)
    {
        device.vbo.chunks.clear();
        GenerateAndDrawParticles(device, 1e9f, 0.0f, system, renderer, layout.channels, nullptr, 1);
        ASSERT_EQ(device.vbo.chunks.size(), 1u);
        const MeshChunkVBO::Chunk& chunk = device.vbo.chunks[0];
        EXPECT_EQ(chunk.channelMask, layout.mask);
        EXPECT_EQ(chunk.renderMode, kDrawIndexedTriangles);
        EXPECT_EQ(chunk.vertexCount, 3u);
        EXPECT_EQ(chunk.indexCount, 3u);
        EXPECT_TRUE(chunk.drawn);
        // (1, 0, 0) turns to (0, 1, 0), doubles and moves to (1, 4, 3).
        const Vector3f expected[3] = {Vector3f(1, 4, 3), Vector3f(-1, 2, 3), Vector3f(1, 2, 3)};
        // The mesh's 0.5 is stored as 128, so 255 becomes (255 x 129) >> 8 = 128 and 128 becomes
        // 64. White multiplies by 256 and changes nothing; a mesh value of 0 multiplies by 1 and
        // the shift leaves 0.
        const ColorRGBA32 tints[3] = {ColorRGBA32(255, 128, 0, 255), ColorRGBA32(128, 64, 0, 128),
                                      ColorRGBA32(0, 0, 0, 0)};
        for (int v = 0; v < 3; ++v)
        {
            const uint8_t* vertex = chunk.vertices.data() + v * layout.stride;
            const Vector3f position = ReadVector(vertex);
            EXPECT_NEAR(position.x, expected[v].x, 1e-5f) << v;
            EXPECT_NEAR(position.y, expected[v].y, 1e-5f) << v;
            EXPECT_NEAR(position.z, expected[v].z, 1e-5f) << v;
            // Colour follows the position directly in the plain layout, and comes after the normal
            // in the two wider ones.
            size_t offset = 12;
            if (layout.stride > 24)
            {
                const Vector3f normal = ReadVector(vertex + offset);
                // The value 1 also shows that the particle's size of 2 does not scale the normal.
                EXPECT_NEAR(normal.z, 1.0f, 1e-6f) << "a normal along the axis stays";
                offset += 12;
            }
            ColorRGBA32 color;
            std::memcpy(&color, vertex + offset, sizeof color);
            EXPECT_EQ(color, tints[v]) << "(particle x (mesh + 1)) >> 8, vertex " << v;
        }
    }

    // Nothing that is not a number reaches the device.
    p.position[0] = Vector3f(NAN, 0, 0);
    device.vbo.chunks.clear();
    GenerateAndDrawParticles(device, 1e9f, 0.0f, system, renderer, VertexChannelBinding(), nullptr, 1);
    ASSERT_EQ(device.vbo.chunks.size(), 1u);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(ReadVector(device.vbo.chunks[0].vertices.data() + v * 24), Vector3f(0, 0, 0));
}

TEST_F(ParticleMeshTest, BatchesNeverTakeTheirIndicesPastSixteenBits)
{
    // Three meshes of 30,000 vertices would make 90,000 in one batch if the limit were tested
    // before adding the mesh that crosses it.
    Mesh& wide = MakeWideMesh(30000);
    // Two meshes make 60000 vertices and fit 16-bit indices, a third does not, so five particles
    // split into batches of 2, 2 and 1.
    ParticleSystem& system = MakeSystem();
    system.GetShapeModule().enabled = false;
    system.Emit(5);
    ParticleSystemRenderer& renderer = MeshRenderer(system, {&wide});
    MeshChunkDevice device;
    GenerateAndDrawParticles(device, 1e9f, 0.0f, system, renderer, VertexChannelBinding(), nullptr, 5);
    ASSERT_EQ(device.vbo.chunks.size(), 3u);
    const uint32_t particlesPerChunk[3] = {2, 2, 1};
    for (size_t c = 0; c < 3; ++c)
    {
        const MeshChunkVBO::Chunk& chunk = device.vbo.chunks[c];
        EXPECT_EQ(chunk.vertexCount, 30000u * particlesPerChunk[c]) << c;
        // Checked before the loop, which reads that many indices from the chunk.
        ASSERT_EQ(chunk.indexCount, 3u * particlesPerChunk[c]) << c;
        for (uint32_t i = 0; i < chunk.indexCount; ++i)
            EXPECT_LT(chunk.indices[i], chunk.vertexCount) << "chunk " << c << " index " << i;
        if (particlesPerChunk[c] == 2)
        {
            // Index 3 is the second particle's first one: mesh index 0 plus the 30000 vertices
            // before it. Without that offset it would draw the first particle's mesh again.
            EXPECT_EQ(chunk.indices[3], 30000u) << "the second particle's indices start at its first vertex";
        }
    }

    // One mesh at the largest size still draws, one particle per batch.
    std::vector<MeshParticleSlot> full(1);
    // A slot at the size limit built by hand, without a real mesh. The slot stores a pointer to
    // the index vector, which therefore has to outlive it.
    full[0].vertices.positions.resize(kMaxMeshBatchVertices);
    std::vector<uint16_t> indices(3);
    full[0].indices = &indices;
    const std::vector<int> slotOfParticle(4, 0);
    // A batch holds at least one particle even when that one fills it, so drawing moves on;
    // starting from the last particle gives 1 as well.
    EXPECT_EQ(CountMeshParticleBatch(full, slotOfParticle, 0, 4), 1u);
    EXPECT_EQ(CountMeshParticleBatch(full, slotOfParticle, 3, 4), 1u);
}

TEST_F(ParticleMeshTest, ParticlesChooseAmongTheSlotsByTheirSeeds)
{
    Mesh& three = MakeTriangle();
    // The vertex counts of 3 and 4 differ, so the total in the chunk reveals how the particles
    // were divided.
    Mesh& four = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)},
                          {0, 1, 2, 2, 1, 3});
    ParticleSystem& system = MakeSystem();
    system.GetShapeModule().enabled = false;
    system.Emit(200);
    ParticleSystemRenderer& renderer = MeshRenderer(system, {&three, &four});
    MeshChunkDevice device;
    GenerateAndDrawParticles(device, 1e9f, 0.0f, system, renderer, VertexChannelBinding(), nullptr, 200);
    // Even 200 particles with four vertices each are 800, well within one batch.
    ASSERT_EQ(device.vbo.chunks.size(), 1u);
    uint32_t expectedVertices = 0, fours = 0;
    for (size_t i = 0; i < 200; ++i)
    {
        // Repeats the choice from each particle's seed and expects the draw to have come to the
        // same total.
        const int slot = ChooseMeshParticleSlot(system.GetParticles().randomSeed[i], 2);
        expectedVertices += slot == 0 ? 3 : 4;
        fours += slot == 1 ? 1 : 0;
    }
    EXPECT_EQ(device.vbo.chunks[0].vertexCount, expectedVertices);
    // An even split would give 100 of 200; the range from 60 to 140 leaves room for chance.
    EXPECT_GT(fours, 60u) << "both meshes are used";
    EXPECT_LT(fours, 140u);
    // Every seed finds a slot, also at the ends of [0, 1].
    for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 12345u})
        for (int count = 1; count <= 4; ++count)
        {
            // The result is used as an index, so it must stay below the count for the smallest and
            // largest seeds too.
            const int slot = ChooseMeshParticleSlot(seed, count);
            EXPECT_GE(slot, 0);
            EXPECT_LT(slot, count);
        }
}

TEST_F(ParticleMeshTest, AMeshShrunkAfterCachingOrDeletedDrawsNothing)
{
    Mesh& first = MakeTriangle();
    Mesh& second = MakeTriangle();
    ParticleSystem& system = MakeSystem();
    system.GetShapeModule().enabled = false;
    system.Emit(3);
    ParticleSystemRenderer& renderer = MeshRenderer(system, {&first, &second});
    MeshChunkDevice device;

    // The cached indices name vertex 2, which the mesh no longer has.
    const Vector3f two[2] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0)};
    // The renderer is not loaded again here, so it still holds the indices 0, 1, 2 while the mesh
    // has two vertices. Drawing must notice this itself.
    first.Clear(false);
    first.SetVertices(two, 2);
    GenerateAndDrawParticles(device, 1e9f, 0.0f, system, renderer, VertexChannelBinding(), nullptr, 3);
    // The second mesh is intact, yet nothing is drawn: an unusable slot ends the list, and here it
    // is the first one.
    EXPECT_TRUE(device.vbo.chunks.empty());

    // After Clear the first mesh has no triangles, so loading drops it and the second moves up.
    // Deleting that one then leaves no slot at all.
    renderer.AwakeFromLoad(kDefaultAwakeFromLoad);
    DestroyObjectHighLevel(&second, false);
    GenerateAndDrawParticles(device, 1e9f, 0.0f, system, renderer, VertexChannelBinding(), nullptr, 3);
    EXPECT_TRUE(device.vbo.chunks.empty()) << "the emptied mesh left the slots and the other one is gone";
}

TEST_F(ParticleMeshTest, TheUpdateKeepsRotationAxesForMeshRenderersAndTheirRendererlessChildren)
{
    Mesh& triangle = MakeTriangle();
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem();
    // A child without a renderer of its own has no render mode to ask, so it has to follow its
    // parent's.
    DestroyObjectHighLevel(GetParticleSystemRenderer(child), false);
    auto* childTransform = static_cast<Transform*>(child.GetGameObject().QueryTransform());
    childTransform->SetParent(static_cast<Transform*>(parent.GetGameObject().QueryTransform()));
    MeshRenderer(parent, {&triangle});
    parent.Play();
    // Here the axes come from the update itself; unlike in the vertex test, nothing has been drawn
    // yet.
    Frame(0.02f);
    EXPECT_TRUE(parent.GetParticles().hasRotationAxis);
    EXPECT_TRUE(child.GetParticles().hasRotationAxis);
    // The staging arrays are checked too, so that both sets of the child's particles carry the
    // same data.
    EXPECT_TRUE(child.GetStagingParticles().hasRotationAxis);
    parent.Emit(5);
    // The shape gives new particles an axis square to their direction: the default cone's
    // particles leave along +z, so their axes lie in the xy plane.
    for (size_t i = 0; i < parent.GetParticleCount(); ++i)
        EXPECT_NEAR(parent.GetParticles().rotationAxis[i].z, 0.0f, 1e-5f) << i;
}

// ---- the shape module's mesh ----

TEST_F(ParticleMeshTest, VertexEmissionStartsAtVerticesAlongTheirNormalsAndKeepsColoursWithoutMeshColours)
{
    Mesh& triangle = MakeTriangle();
    ParticleSystem& system = MeshEmitter(triangle, kShapePlaceVertices);
    system.GetInitialModule().startColor.maxColor = ColorRGBA32(200, 100, 50, 255);
    system.Emit(30);
    const ParticleArrays& p = system.GetParticles();
    ASSERT_EQ(p.GetCount(), 30u);
    for (size_t i = 0; i < 30; ++i)
    {
        const Vector3f& x = p.position[i];
        // Compared exactly: a vertex position is taken as it stands, not blended from several.
        const bool atVertex = x == Vector3f(1, 0, 0) || x == Vector3f(0, 1, 0) || x == Vector3f(0, 0, 0);
        EXPECT_TRUE(atVertex) << i;
        EXPECT_EQ(p.velocity[i], Vector3f(0, 0, 2)) << "along the normal at the start speed";
        EXPECT_EQ(p.color[i], ColorRGBA32(200, 100, 50, 255)) << "multiplied by white";
    }

    // Coloured vertices tint the particles.
    const float gray[12] = {0.5f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 1};
    // No reload follows, so the next particle shows that the emitter notices the mesh's change by
    // itself.
    triangle.SetColors(gray, 3);
    system.Emit(1);
    // Element 30 is the particle just emitted. Half grey is stored as 128, so 200 becomes 25800 >>
    // 8 = 100; the full alpha multiplies by 256 and stays 255.
    EXPECT_EQ(p.color[30], ColorRGBA32(100, 50, 25, 255)) << "(c x 129) >> 8";
}

TEST_F(ParticleMeshTest, TriangleEmissionFollowsAreaAndEdgeEmissionStaysOnEdges)
{
    // Two triangles in the plane z = 0: one of area 0.5 at x < 0, one of area 1.5 at x > 10.
    Mesh& mesh = MakeMesh({Vector3f(-1, 0, 0), Vector3f(0, 0, 0), Vector3f(-1, 1, 0), Vector3f(10, 0, 0),
                           Vector3f(13, 0, 0), Vector3f(10, 1, 0)},
                          {0, 1, 2, 3, 4, 5});
    ParticleSystem& triangles = MeshEmitter(mesh, kShapePlaceTriangles);
    // Both triangles have an area, so each has an entry in the cache.
    EXPECT_EQ(triangles.GetShapeModule().GetMeshTriangleCacheSize(), 2u);
    triangles.Emit(2000);
    size_t large = 0;
    for (size_t i = 0; i < 2000; ++i)
    {
        const Vector3f& x = triangles.GetParticles().position[i];
        EXPECT_EQ(x.z, 0.0f);
        // No point of the small triangle lies right of x = 0, so x alone tells which triangle a
        // particle came from.
        if (x.x >= 10.0f)
        {
            ++large;
            // Inside the triangle (10, 0), (13, 0), (10, 1).
            EXPECT_GE(x.y, 0.0f);
            // The two terms are the shares along the triangle's legs and may add up to 1 at most:
            // the point (12, 0.2) gives 0.667 + 0.2 = 0.867.
            EXPECT_LE((x.x - 10.0f) / 3.0f + x.y, 1.0f + 1e-5f);
        }
        else
            EXPECT_LE(x.x, 0.0f);
    }
    // The large triangle has 1.5 of the total area 2. Choosing triangles evenly would give 0.5,
    // far outside the tolerance.
    EXPECT_NEAR(static_cast<float>(large) / 2000.0f, 0.75f, 0.05f) << "three quarters of the area";

    ParticleSystem& edges = MeshEmitter(mesh, kShapePlaceEdges);
    edges.Emit(300);
    bool reached[3] = {false, false, false};
    for (size_t i = 0; i < 300; ++i)
    {
        const Vector3f& x = edges.GetParticles().position[i];
        // Skips particles on the small triangle; the three edges below belong to the large one.
        if (x.x < 5.0f)
            continue;
        // On one of the large triangle's edges: y = 0, x = 10, or the hypotenuse.
        const float hypotenuse = (x.x - 10.0f) / 3.0f + x.y - 1.0f;
        const bool onBottom = std::fabs(x.y) < 1e-5f, onSide = std::fabs(x.x - 10.0f) < 1e-5f,
                   onHypotenuse = std::fabs(hypotenuse) < 1e-5f;
        EXPECT_TRUE(onBottom || onSide || onHypotenuse) << x.x << ", " << x.y;
        reached[0] = reached[0] || onBottom;
        reached[1] = reached[1] || onSide;
        reached[2] = reached[2] || onHypotenuse;
    }
    EXPECT_TRUE(reached[0] && reached[1] && reached[2]) << "every edge is reachable";
}

TEST_F(ParticleMeshTest, LineMeshesAndDestroyedMeshesEmitNoMeshPositions)
{
    // The line's vertices are at x = 5 and 6, so particles at the origin prove that they were not
    // used. The particles are emitted all the same, all four of them.
    Mesh& lines = MakeMesh({Vector3f(5, 0, 0), Vector3f(6, 0, 0)}, {0, 1}, kPrimitiveLines);
    ParticleSystem& fromLines = MeshEmitter(lines, kShapePlaceVertices);
    fromLines.Emit(4);
    ASSERT_EQ(fromLines.GetParticleCount(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(fromLines.GetParticles().position[i], Vector3f(0, 0, 0)) << "the emitter's own place";

    Mesh& triangle = MakeTriangle();
    ParticleSystem& system = MeshEmitter(triangle, kShapePlaceTriangles);
    Vector3f low, high;
    // The triangle spans (0, 0, 0) to (1, 1, 0), so a scale of 2 gives (2, 2, 0).
    system.GetShapeModule().GetShapeBounds(low, high, Vector3f(2, 2, 2), 0.0f, 0.0f);
    EXPECT_EQ(low, Vector3f(0, 0, 0));
    EXPECT_EQ(high, Vector3f(2, 2, 0)) << "the submesh box, scaled";

    system.Play();
    // A frame runs before the deletion so that the mesh disappears under a playing system and not
    // a fresh one.
    Frame(0.02f);
    DestroyObjectHighLevel(&triangle, false);
    EXPECT_EQ(system.GetShapeModule().GetMesh(), nullptr);
    // New particles are added after the existing ones, which may still sit where the mesh put
    // them, so the check starts here.
    const size_t before = system.GetParticleCount();
    system.Emit(3);
    ASSERT_EQ(system.GetParticleCount(), before + 3);
    for (size_t i = before; i < before + 3; ++i)
        EXPECT_EQ(system.GetParticles().position[i], Vector3f(0, 0, 0));
    system.GetShapeModule().GetShapeBounds(low, high, Vector3f(1, 1, 1), 0.0f, 0.0f);
    EXPECT_EQ(low, Vector3f(0, 0, 0)) << "without a mesh the origin alone";
    EXPECT_EQ(high, Vector3f(0, 0, 0));
    // Updating after the deletion must work without the mesh as well.
    Frame(0.02f);
}

TEST_F(ParticleMeshTest, EditingTheSampledMeshWhileJobsRunRebuildsTheCachesAfterThem)
{
    // Four workers sample the caches while the main thread edits the mesh, as a script would in
    // the frame's late update: the caches are rebuilt (and their storage grown) only after the
    // jobs finished.
    JobScheduler scheduler(4, JobScheduler::kGroupCount, -1);
    // The static pointer refers to a local object and is cleared below, once EndUpdateAll has
    // finished the jobs.
    ParticleSystem::SetJobScheduler(&scheduler);
    Mesh& triangle = MakeTriangle();
    std::vector<ParticleSystem*> systems;
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        ParticleSystem& system = MeshEmitter(triangle, kShapePlaceTriangles, seed);
        // 5000 per second over 0.02 s is about 100 particles for each of the eight systems, which
        // gives the jobs sampling work while the mesh changes.
        system.SetEmissionRate(5000.0f);
        system.Play();
        systems.push_back(&system);
    }
    // Starts the update and returns with jobs possibly still running; the edits below fall between
    // this call and EndUpdateAll.
    ParticleSystem::BeginUpdateAll(0.02f);
    std::vector<Vector3f> moved;
    std::vector<uint16_t> indices;
    for (uint16_t v = 0; v < 30; ++v)
    {
        // All 30 new vertices share x = 7, so any sample of the new mesh has that x, whereas the
        // old triangle reaches from 0 to 1.
        moved.push_back(Vector3f(7, static_cast<float>(v % 5), static_cast<float>(v / 5)));
        indices.push_back(v);
    }
    // Going from 3 to 30 vertices makes the cache storage grow, which would pull it from under a
    // running job if it happened too early.
    triangle.SetVertices(moved.data(), moved.size());
    triangle.SetTriangles(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles,
                          kSetTriangles16BitIndices);
    ParticleSystem::EndUpdateAll();
    ParticleSystem::SetJobScheduler(nullptr);
    for (ParticleSystem* system : systems)
    {
        EXPECT_EQ(system->GetShapeModule().GetMeshVertexCacheSize(), 30u);
        // Drops the particles of the frame above, which may come from the old triangle, so that
        // the ten checked ones are sampled from the new mesh.
        system->GetParticles().Resize(0);
        system->Emit(10);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ(system->GetParticles().position[i].x, 7.0f) << i;
    }
}
}  // namespace

namespace
{
TEST_F(ParticleMeshTest, TheClosedFormBoundsHoldEveryPlaceTheMeshEmitsFrom)
{
    // A large triangle in the first submesh and a vertex far below it that no triangle names: vertex
    // emission reaches it. The first case keeps the submesh's box as the mesh gives it, the second
    // has it stored empty, as in data written without one.
    for (const bool storedBox : {true, false})
        for (const int placement : {kShapePlaceVertices, kShapePlaceTriangles})
        {
            SCOPED_TRACE(testing::Message() << "stored box " << storedBox << ", placement " << placement);
            // Vertex 3 lies at z = -80 and no index names it. Bounds taken from the triangles
            // alone would miss it, and vertex placement would then put particles outside.
            Mesh& big = MakeMesh({Vector3f(0, 0, 0), Vector3f(100, 0, 0), Vector3f(0, 100, 0), Vector3f(0, 0, -80)},
                                 {0, 1, 2});
            if (!storedBox)
                big.GetSubMeshesForEditing()[0].localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
            ParticleSystem& system = MeshEmitter(big, placement);
            // A precondition of the test: the closed-form bounds belong to systems that can be
            // simulated procedurally.
            ASSERT_TRUE(system.CanSimulateProcedurally());
            system.Play();
            system.Emit(300);
            // The step is short, so at speed 2 the particles move by just 0.002 and are still
            // practically where the mesh emitted them. It also adds none, as the count of 300
            // below confirms.
            Frame(0.001f);
            const ParticleSystemRuntimeState& state = system.GetRuntimeState();
            const ParticleArrays& p = system.GetParticles();
            ASSERT_EQ(p.GetCount(), 300u);
            for (size_t i = 0; i < p.GetCount(); ++i)
                for (int a = 0; a < 3; ++a)
                {
                    // Checked on each axis separately, so a failure names the side of the box that
                    // is too tight.
                    ASSERT_GE(p.position[i][a], state.boundsMin[a]) << "particle " << i << " axis " << a;
                    ASSERT_LE(p.position[i][a], state.boundsMax[a]) << "particle " << i << " axis " << a;
                }
        }
}
}  // namespace
