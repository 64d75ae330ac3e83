// The particle system renderer and the particle geometry: stored settings, scene membership,
// bounds, hand-computed quad vertices, sorting, texture-sheet frames, chunks, groups and the
// particles of renderer-less child systems.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/MeshRenderer/GameObjectBounds.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

using namespace particletests;

namespace
{
// Keeps every chunk it hands out and what was drawn of it.
class RecordingDynamicVBO final : public DynamicVBO
{
public:
    // Holds what a chunk was requested with, the vertex count given at its release and whether it
    // was drawn. The chunk owns its vertex memory, so the contents outlive the draw.
    struct Chunk
    {
        uint32_t channelMask = 0;
        int renderMode = 0;
        std::vector<uint8_t> vertices;
        uint32_t released = 0;
        bool drawn = false;
    };
    std::vector<Chunk> chunks;

    // Sizes the memory for ParticleQuadVertex whatever the channel mask says, so it suits callers
    // that write that format. No index memory is handed out, so a caller must not write indices.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        Chunk chunk;
        chunk.channelMask = channelMask;
        chunk.renderMode = renderMode;
        chunk.vertices.resize(size_t(maxVertices) * sizeof(ParticleQuadVertex));
        // The pointer is taken after the chunk has moved into the list. It stays valid when the
        // list grows later, because moving a chunk keeps the heap block of its vertices.
        chunks.push_back(std::move(chunk));
        *outVertices = chunks.back().vertices.data();
        *outIndices = nullptr;
        return true;
    }
    // Release and draw both act on the newest chunk, so a caller has to release and draw one chunk
    // before it asks for the next.
    void ReleaseChunk(uint32_t vertexCount, uint32_t) override { chunks.back().released = vertexCount; }
    void DrawChunk(const VertexChannelBinding&) override { chunks.back().drawn = true; }
};

class ChunkRecordingDevice final : public RecordingGfxDevice
{
public:
    RecordingDynamicVBO vbo;
    DynamicVBO& GetDynamicVBO() override { return vbo; }
};

class ParticleRendererTest : public ParticleTest
{
protected:
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        ParticleSystemRenderer* renderer = GetParticleSystemRenderer(system);
        EXPECT_NE(renderer, nullptr);
        return *renderer;
    }

    // One particle's start values, with the system's record filled as drawing fills it.
    struct OneParticle
    {
        ParticleArrays particles;
        ColorRGBA32 color = ColorRGBA32(10, 20, 30, 40);
        float size = 2.0f;
        float frame = 0.0f;
        // Points at the color and size members of this same object, so a change to them shows in
        // the next Write, while a copied OneParticle would still read the original's values. The
        // frames pointer is left alone here; a test that wants sheet animation sets it.
        ParticleRenderData data;

        OneParticle()
        {
            particles.Resize(1);
            particles.position[0] = Vector3f(1, 2, -5);
            particles.velocity[0] = Vector3f(0, 0, 0);
            particles.moduleVelocity[0] = Vector3f(0, 0, 0);
            particles.rotation[0] = 0.0f;
            data.colors = &color;
            data.sizes = &size;
            data.capacity = 1;
        }
        // Produces the four vertices of the one particle in a fresh vector, so a test can change
        // the particle and compare a later result with an earlier one.
        std::vector<ParticleQuadVertex> Write(const ParticleQuadSettings& settings)
        {
            std::vector<ParticleQuadVertex> out(4);
            WriteParticleQuads(settings, particles, data, 0, 1, out.data());
            return out;
        }
    };

    static ParticleQuadSettings Unlimited(int mode)
    {
        ParticleQuadSettings settings;
        settings.renderMode = mode;
        // A huge base for the size limit keeps it from shrinking the quads, so the expected
        // corners follow from the particle size alone.
        settings.sizeBase = 1e9f;
        return settings;
    }

    static void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    }
};

TEST_F(ParticleRendererTest, AddingASystemAddsItsRendererWhichJoinsTheSceneOnlyWithASystem)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRenderer& renderer = RendererOf(system);
    EXPECT_TRUE(renderer.IsRenderable());
    EXPECT_EQ(renderer.GetMaterialCount(), 1);

    GameObject& alone = CreateGameObjectWithComponents("Alone", {"Transform", "ParticleSystemRenderer"});
    m_Objects.push_back(&alone);
    auto* lonely = static_cast<ParticleSystemRenderer*>(alone.QueryComponentExactClass(kParticleSystemRendererClassID));
    ASSERT_NE(lonely, nullptr);
    EXPECT_FALSE(lonely->IsRenderable()) << "no system, no scene";
    // The renderer was there first, so adding the system has to update the existing renderer,
    // which is why the same pointer is asked again.
    AddComponent(alone, kParticleSystemClassID, nullptr, nullptr);
    EXPECT_TRUE(lonely->IsRenderable());
}

TEST_F(ParticleRendererTest, LoadingClampsSizeAndNormalDirectionAndKeepsTheRest)
{
    ParticleSystemRenderer& source = RendererOf(MakeSystem());
    // The fields are set directly and out of range, so the clamping seen below has to come from
    // the copy of the stored fields: -1 becomes 0 and 1.5 becomes 1.
    source.maxParticleSize = -1.0f;
    source.normalDirection = 1.5f;
    source.sortingFudge = 3.5f;
    source.renderMode = kParticleRenderStretched;
    source.sortMode = kParticleSortOldestFirst;
    source.lengthScale = 4.0f;
    ParticleSystemRenderer& loaded = RendererOf(MakeSystem());
    CopyStoredFields(source, loaded);
    EXPECT_EQ(loaded.maxParticleSize, 0.0f);
    EXPECT_EQ(loaded.normalDirection, 1.0f);
    EXPECT_EQ(loaded.GetSortingFudge(), 3.5f);
    // Asks through the base class too, since code that knows just the base renderer must get the
    // same value.
    EXPECT_EQ(static_cast<BaseRenderer&>(loaded).GetSortingFudge(), 3.5f);
    EXPECT_EQ(loaded.renderMode, kParticleRenderStretched);
    EXPECT_EQ(loaded.sortMode, kParticleSortOldestFirst);
    EXPECT_EQ(loaded.lengthScale, 4.0f);
}

TEST_F(ParticleRendererTest, TheUpdateHandsTheParticleBoxToTheRenderer)
{
    // Measured: a world-space system cannot use the closed form.
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().moveWithTransform = false;
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startLifetime.scalar = 10.0f;
    system.GetInitialModule().startSize.SetScalar(2.0f);
    system.Play();
    system.Emit(1);
    system.GetParticles().position[0] = Vector3f(3, 4, 5);
    Frame(1e-3f);
    const AABB& box = RendererOf(system).GetLocalAABB();
    // The position is read again after the frame, because the step may have moved the particle
    // from where it was placed.
    const Vector3f& p = system.GetParticles().position[0];
    ExpectNear(box.center, p, "centre");
    // A quad of size 2 has a half diagonal of about 1.414, so an extent of 0.71 * 2 = 1.42 covers
    // it at any roll.
    ExpectNear(box.extents, Vector3f(1.42f, 1.42f, 1.42f), "0.71 of the largest start size");

    // Analytic: the travel along the emission axis over the longest lifetime, whatever the particles.
    ParticleSystem& closed = MakeSystem();
    closed.GetShapeModule().enabled = false;
    closed.GetInitialModule().startLifetime.SetScalar(10.0f);
    closed.GetInitialModule().startSpeed.SetScalar(5.0f);
    // Size 0 adds no margin, so the box is the bare path: speed 5 for 10 s gives 50 along z.
    closed.GetInitialModule().startSize.SetScalar(0.0f);
    closed.Play();
    closed.Emit(1);
    // Far outside the expected box on purpose: if the particles were measured, the maximum x would
    // show it.
    closed.GetParticles().position[0] = Vector3f(100, 0, 0);
    Frame(1e-3f);
    const ParticleSystemRuntimeState& state = closed.GetRuntimeState();
    ExpectNear(state.boundsMin, Vector3f(0, 0, 0), "analytic minimum");
    ExpectNear(state.boundsMax, Vector3f(0, 0, 50), "analytic maximum");
}

TEST_F(ParticleRendererTest, TheBoundsQueriesLeaveOutTheScaleParticlesAreSimulatedWithout)
{
    ParticleSystem& system = MakeSystem();
    auto* transform = static_cast<Transform*>(system.GetGameObject().QueryTransform());
    transform->SetPosition(Vector3f(10, 0, 0));
    transform->SetRotation(Vector3f(0, 0, 90));
    // The scale must have no effect. If it were applied, the world centre below would be (10, 2,
    // 0) and the extents (4, 2, 6).
    transform->SetLocalScale(Vector3f(2, 2, 2));
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.SetLocalBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)));
    AABB box;
    EXPECT_FALSE(GetGameObjectWorldBounds(system.GetGameObject(), box)) << "not yet found visible";
    // The world query gives no box until the renderer has been found visible, so the same call is
    // made before and after this one.
    renderer.RendererBecameVisible();
    ASSERT_TRUE(GetGameObjectWorldBounds(system.GetGameObject(), box));
    // A quarter turn about z: local x runs along world y, unscaled.
    ExpectNear(box.center, Vector3f(10, 1, 0), "world centre");
    // The quarter turn swaps the x and y extents, so (1, 2, 3) becomes (2, 1, 3).
    ExpectNear(box.extents, Vector3f(2, 1, 3), "world extents");
    ASSERT_TRUE(GetGameObjectLocalBounds(system.GetGameObject(), box));
    ExpectNear(box.center, Vector3f(1, 0, 0), "the renderer's own box, unchanged");
    ExpectNear(box.extents, Vector3f(1, 2, 3), "local extents");
}

TEST_F(ParticleRendererTest, BillboardVerticesMatchHandValues)
{
    OneParticle one;
    const auto v = one.Write(Unlimited(kParticleRenderBillboard));
    // Size 2 puts the corners 1 away from the centre (1, 2, -5). They run from top left to top
    // right, bottom right and bottom left, and the other vertex checks rely on this order.
    const Vector3f corners[4] = {Vector3f(0, 3, -5), Vector3f(2, 3, -5), Vector3f(2, 1, -5), Vector3f(0, 1, -5)};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        ExpectNear(v[k].position, corners[k], "corner");
        // Normal bending 1: every corner faces the camera.
        ExpectNear(v[k].normal, Vector3f(0, 0, 1), "normal");
        EXPECT_EQ(v[k].color, one.color);
        EXPECT_EQ(v[k].uv[0], uvs[k][0]);
        EXPECT_EQ(v[k].uv[1], uvs[k][1]);
        // The first two tangent components carry a second set of texture coordinates, for the next
        // sheet frame. Without frames they equal the first set, and the third component is 0.
        EXPECT_EQ(v[k].tangent[0], uvs[k][0]);
        EXPECT_EQ(v[k].tangent[1], uvs[k][1]);
        EXPECT_EQ(v[k].tangent[2], 0.0f);
    }

    // Normal bending 0 fans the normals out along the corner directions.
    ParticleQuadSettings fanned = Unlimited(kParticleRenderBillboard);
    fanned.normalDirection = 0.0f;
    const auto w = one.Write(fanned);
    // Vertex 0 is the top left corner, so its normal is the unit vector along (-1, 1, 0).
    ExpectNear(w[0].normal, Vector3f(-0.70710677f, 0.70710677f, 0), "fanned normal");
}

TEST_F(ParticleRendererTest, StretchedAtRestCollapsesAndSizeLimitZeroShrinksToAPoint)
{
    OneParticle one;
    // With zero velocity the quad has no length, so head and tail fall together at the particle.
    // The width remains: q is 1 along x, half of size 2.
    const auto stretched = one.Write(Unlimited(kParticleRenderStretched));
    ExpectNear(stretched[0].position, Vector3f(2, 2, -5), "head + q");
    ExpectNear(stretched[1].position, Vector3f(2, 2, -5), "tail + q");
    ExpectNear(stretched[2].position, Vector3f(0, 2, -5), "tail - q");
    ExpectNear(stretched[3].position, Vector3f(0, 2, -5), "head - q");

    // Moving along view x: the quad runs from the head back to the tail.
    one.particles.velocity[0] = Vector3f(1, 0, 0);
    const auto moving = one.Write(Unlimited(kParticleRenderStretched));
    // Vertices 0 and 1 lie on the same side of the quad, at head and tail, so their difference is
    // the length alone. It is negative because the tail trails behind the motion.
    EXPECT_NEAR(moving[1].position.x - moving[0].position.x, -4.0f, 1e-4f) << "length scale 2 times size 2";

    ParticleQuadSettings limited = Unlimited(kParticleRenderBillboard);
    // A base of 0 limits the size to 0, so all four corners must land on the particle's position.
    limited.sizeBase = 0.0f;  // "m_MaxParticleSize" 0 in perspective
    for (const ParticleQuadVertex& vertex : one.Write(limited))
        ExpectNear(vertex.position, Vector3f(1, 2, -5), "zero-sized");
}

TEST_F(ParticleRendererTest, SheetFrameHalfOfFourByTwoIsColumnZeroOfRowOne)
{
    OneParticle one;
    // Frames are stored as a fraction of the whole sheet: 0.5 * (4 * 2) is frame 4, which is
    // column 4 % 4 = 0 of row 4 / 4 = 1. Rows count from the top while v grows upwards, so row 1
    // covers v from 0 to 0.5.
    one.frame = 0.5f;
    one.data.frames = &one.frame;
    ParticleQuadSettings settings = Unlimited(kParticleRenderBillboard);
    settings.tilesX = 4;
    settings.tilesY = 2;
    const auto v = one.Write(settings);
    EXPECT_EQ(v[0].uv[0], 0.0f);   // u0
    EXPECT_EQ(v[2].uv[1], 0.0f);   // vLo
    EXPECT_EQ(v[0].uv[1], 0.5f);   // vHi
    EXPECT_EQ(v[1].uv[0], 0.25f);  // u1
    EXPECT_EQ(v[0].tangent[0], 0.25f) << "the next frame is column 1";
    // Frame 4.0 has no fractional part, so this component is 0.
    EXPECT_EQ(v[0].tangent[2], 0.0f);
}

TEST_F(ParticleRendererTest, NothingThatIsNotANumberReachesTheVertices)
{
    OneParticle one;
    // One bad component is enough to clear the whole vertex: y and z must become 0 as well,
    // although they were valid.
    one.particles.position[0] = Vector3f(NAN, 0, 0);
    for (const ParticleQuadVertex& vertex : one.Write(Unlimited(kParticleRenderBillboard)))
    {
        // NaN compares unequal to itself, so an exact comparison also fails for a NaN that slipped
        // through.
        EXPECT_EQ(vertex.position, Vector3f(0, 0, 0));
        EXPECT_EQ(vertex.normal, Vector3f(0, 0, 0));
    }
}

TEST_F(ParticleRendererTest, SortingReordersTheSystemsArraysForGood)
{
    ParticleArrays particles;
    particles.Resize(4);
    const float ages[4] = {0.3f, 0.1f, 0.4f, 0.2f};
    for (size_t i = 0; i < 4; ++i)
    {
        particles.startLifetime[i] = 5.0f;
        // Age is the start lifetime minus the remaining one, and the start lifetimes are equal
        // here, so the ages alone decide the order.
        particles.remainingLifetime[i] = 5.0f - ages[i];
        // Gives z values of -3, -2, -12 and -8, so the order by distance (2, 3, 0, 1) differs from
        // both orders by age and cannot be met by an earlier sort.
        particles.position[i] = Vector3f(0, 0, -static_cast<float>(i + 1) * ages[i] * 10.0f);
        // The seed serves as a name tag: it shows which particle ended up where, and that the
        // other arrays are reordered along with the sort key.
        particles.randomSeed[i] = static_cast<uint32_t>(i);
    }
    SortParticles(Matrix4x4f(), particles, kParticleSortYoungestFirst, nullptr);
    const uint32_t youngestFirst[4] = {1, 3, 0, 2};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(particles.randomSeed[i], youngestFirst[i]) << i;
    SortParticles(Matrix4x4f(), particles, kParticleSortOldestFirst, nullptr);
    const uint32_t oldestFirst[4] = {2, 0, 3, 1};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(particles.randomSeed[i], oldestFirst[i]) << i;
    // By distance: view z grows towards the camera, so the farthest (most negative z) come first.
    SortParticles(Matrix4x4f(), particles, kParticleSortByDistance, nullptr);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_LT(particles.position[i - 1].z, particles.position[i].z) << i;
    // A mode without keys leaves the order alone.
    const uint32_t before = particles.randomSeed[0];
    // Mode 7 is none of the sort modes used above.
    SortParticles(Matrix4x4f(), particles, 7, nullptr);
    EXPECT_EQ(particles.randomSeed[0], before);
}

TEST_F(ParticleRendererTest, ChunksHoldAtMost5333Particles)
{
    ChunkRecordingDevice device;
    VertexChannelBinding channels;
    // One count that just fills a chunk and one that exceeds it by a single particle, which must
    // open a second chunk with 4 vertices.
    for (size_t count : {5333u, 5334u})
    {
        ParticleSystem& system = MakeSystem();
        // The limit has to lie above 5334, or Emit could not create enough particles to pass the
        // chunk boundary.
        system.GetInitialModule().maxNumParticles = 10000;
        system.Emit(static_cast<int32_t>(count));
        // The device is shared by both rounds, so the chunks of the first must go before the
        // second is counted.
        device.vbo.chunks.clear();
        // With a null output buffer the vertices go into chunks of the device's dynamic buffer,
        // which are then drawn. The test of child systems further down passes its own buffer
        // instead.
        GenerateAndDrawParticles(device, 1e9f, 0.0f, system, RendererOf(system), channels, nullptr, count);
        if (count == 5333u)
        {
            ASSERT_EQ(device.vbo.chunks.size(), 1u);
            EXPECT_EQ(device.vbo.chunks[0].released, 4u * 5333u);
        }
        else
        {
            ASSERT_EQ(device.vbo.chunks.size(), 2u);
            EXPECT_EQ(device.vbo.chunks[0].released, 4u * 5333u);
            EXPECT_EQ(device.vbo.chunks[1].released, 4u);
        }
        for (const auto& chunk : device.vbo.chunks)
        {
            EXPECT_TRUE(chunk.drawn);
            EXPECT_EQ(chunk.channelMask, kParticleQuadChannelMask);
            EXPECT_EQ(chunk.renderMode, kDrawQuads);
        }
    }
}

TEST_F(ParticleRendererTest, RenderersShareChunksUpTo5333Particles)
{
    // The first two make 4000. A third would make 6000, more than the 5333 that fit, so it opens
    // the next group at index 2.
    const size_t three[] = {2000, 2000, 2000};
    const auto groups = GroupParticleRenderers(three, 3);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].count, 2u);
    EXPECT_EQ(groups[0].particles, 4000u);
    EXPECT_EQ(groups[1].first, 2u);
    EXPECT_EQ(groups[1].particles, 2000u);

    // 6000 does not fit beside 100 and exceeds a chunk by itself, so it stands alone. The empty
    // renderer does not join it either, but starts the third group, which 50 then joins.
    const size_t big[] = {100, 6000, 0, 50};
    const auto split = GroupParticleRenderers(big, 4);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1].first, 1u);
    EXPECT_EQ(split[1].count, 1u) << "a large renderer is drawn alone";
    EXPECT_EQ(split[2].count, 2u) << "a renderer without particles stays in its group";
}

TEST_F(ParticleRendererTest, RendererlessChildSystemsAreDrawnWithTheirParentInWorldSpace)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem();
    // The child has no renderer of its own.
    DestroyObjectHighLevel(GetParticleSystemRenderer(child), false);
    auto* childTransform = static_cast<Transform*>(child.GetGameObject().QueryTransform());
    childTransform->SetParent(static_cast<Transform*>(parent.GetGameObject().QueryTransform()));
    childTransform->SetPosition(Vector3f(5, 0, 0));
    // Without shapes both particles start at the origin of their system, so their expected centres
    // are the positions of the two transforms.
    parent.GetShapeModule().enabled = false;
    child.GetShapeModule().enabled = false;
    parent.Emit(1);
    child.Emit(1);
    ASSERT_EQ(CountRenderedParticles(parent, true), 2u);

    ChunkRecordingDevice device;
    // Two particles of four vertices each, the parent's first and the child's after them.
    std::vector<ParticleQuadVertex> out(8);
    GenerateAndDrawParticles(device, 1e9f, 0.0f, parent, RendererOf(parent), VertexChannelBinding(), out.data(), 2);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the particle's position
    // whatever its size.
    auto centre = [&out](size_t particle) { return (out[particle * 4].position + out[particle * 4 + 2].position) * 0.5f; };
    ExpectNear(centre(0), Vector3f(0, 0, 0), "parent particle");
    // In the child's own space the particle sits at the origin, so x = 5 proves that the child's
    // transform was applied.
    ExpectNear(centre(1), Vector3f(5, 0, 0), "child particle, in world space");
}
}  // namespace
