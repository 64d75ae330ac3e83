/*
 * Checks which draws the batch queue merges, which it sends out singly and when it flushes. The
 * fixture installs a recording device and batch routines that only record, so each draw leaves a
 * trace in one of two places: direct draws in the device's call list, batched ones in g_Batches.
 * Most expectations therefore come in pairs, one list growing while the other stays as it was.
 * Device and routines are global state, set before each test and withdrawn after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchFunctions.h"
#include "Runtime/Batching/RendererBatchQueue.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/GfxDevice/VertexChannels.h"

namespace rendererbatchqueuetests
{
// Renderers draw into the device's call log so that the order of world-matrix
// uploads and draws can be checked in one list.
class FakeRenderer : public BaseRenderer
{
public:
    FakeRenderer(uint8_t type, int id, RecordingGfxDevice& device, int particleRenderMode = 0)
        : BaseRenderer(type), id(id), particleRenderMode(particleRenderMode), m_Device(device)
    {
    }
    // Logs the renderer's id and subset in place of drawing, and keeps the binding's address so
    // that a test can check which object was passed on.
    void Render(int subsetIndex, const VertexChannelBinding& channels) override
    {
        RecordingGfxDevice::Call call{"Render"};
        call.ints[0] = id;
        call.ints[1] = subsetIndex;
        m_Device.calls.push_back(call);
        lastChannels = &channels;
    }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return 0; }

    int id;
    int particleRenderMode;
    const VertexChannelBinding* lastChannels = nullptr;

private:
    RecordingGfxDevice& m_Device;
};

// One call of a batch routine, as the routine saw it.
struct RecordedBatch
{
    int rendererType;
    std::vector<BatchInstance> instances;
    const VertexChannelBinding* channels;
};

// A global because the batch routines are plain function pointers and have no way to carry a
// pointer to the fixture.
std::vector<RecordedBatch> g_Batches;

// The kind is a template argument, so each instantiation is a separate function that records its
// own kind. This shows which of the three installed routines the queue picked.
template <int Type>
void RecordBatch(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels)
{
    // The instances are copied because the pointer leads into the queue's storage, which is
    // cleared as soon as the flush ends.
    g_Batches.push_back(RecordedBatch{Type, std::vector<BatchInstance>(instances, instances + count), &channels});
}

int ReadParticleRenderMode(const BaseRenderer& renderer)
{
    // The cast holds because the renderers in these tests are all FakeRenderer objects.
    return static_cast<const FakeRenderer&>(renderer).particleRenderMode;
}

// The x offset serves as a tag: it shows later which matrix travelled with which renderer.
Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, 0, 0));
    return matrix;
}

class RendererBatchQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Batches left by an earlier test would otherwise be counted in this one.
        g_Batches.clear();
        SetGfxDevice(&device);
        RendererBatchFunctions functions;
        functions.renderMeshRendererBatch = RecordBatch<kRendererTypeMesh>;
        functions.renderSpriteRendererBatch = RecordBatch<kRendererTypeSprite>;
        functions.renderParticleSystemBatch = RecordBatch<kRendererTypeParticleSystem>;
        functions.getParticleRenderMode = ReadParticleRenderMode;
        SetRendererBatchFunctions(functions);
        positions.Bind(kVertexChannelVertex, 1);
        positions.Bind(kVertexChannelNormal, 3);
        // Both this binding and the one above supply positions, so either allows batching. They
        // are separate objects, which is what the queue compares. The colour binding below
        // supplies no positions and so rules batching out.
        otherPositions.Bind(kVertexChannelVertex, 1);
        colorsOnly.Bind(kVertexChannelColor, 2);
    }
    void TearDown() override
    {
        // The device is a member of the fixture and dies with it, so the global pointer must be
        // withdrawn first.
        SetGfxDevice(nullptr);
        SetRendererBatchFunctions(RendererBatchFunctions());
    }

    // Asserts the device saw exactly: world matrix (translation x), normalization, and the draw.
    void ExpectDirectDraw(size_t at, float x, int transformType, int rendererID, int subset)
    {
        // A direct draw leaves three entries from index at onwards. A failed ASSERT leaves only
        // this helper, which is enough to keep the lines below from reading past the end of the
        // list.
        ASSERT_GE(device.calls.size(), at + 3);
        EXPECT_EQ(device.calls[at].name, "SetWorldMatrix");
        EXPECT_EQ(device.calls[at].matrix.GetPosition().x, x);
        EXPECT_EQ(device.calls[at + 1].name, "SetNormalizationBackface");
        // The low two bits of the transform type are the normalization and bit 2 is the backface
        // flag: type 5 (4 | 1) is expected as 1 and 1, type 2 as 2 and 0.
        EXPECT_EQ(device.calls[at + 1].ints[0], transformType & 3);
        EXPECT_EQ(device.calls[at + 1].ints[1], (transformType >> 2) & 1);
        EXPECT_EQ(device.calls[at + 2].name, "Render");
        EXPECT_EQ(device.calls[at + 2].ints[0], rendererID);
        EXPECT_EQ(device.calls[at + 2].ints[1], subset);
    }

    RecordingGfxDevice device;
    VertexChannelBinding positions;
    VertexChannelBinding otherPositions;
    VertexChannelBinding colorsOnly;
};

TEST_F(RendererBatchQueueTest, SameKindAndBindingAreDrawnAsOneBatch)
{
    FakeRenderer a(kRendererTypeMesh, 1, device);
    FakeRenderer b(kRendererTypeMesh, 2, device);
    RendererBatchQueue queue;
    queue.Add(&a, 0, positions, Translation(1), 1);
    queue.Add(&b, 3, positions, Translation(2), 2);
    // Add alone must not draw: both entries wait in the queue until the flush.
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(queue.GetQueuedCount(), 2u);

    queue.Flush();
    EXPECT_TRUE(device.calls.empty()); // batched draws skip the per-renderer matrix upload
    ASSERT_EQ(g_Batches.size(), 1u);
    const RecordedBatch& batch = g_Batches[0];
    EXPECT_EQ(batch.rendererType, kRendererTypeMesh);
    EXPECT_EQ(batch.channels, &positions);
    // Checked with ASSERT because the lines below index both elements.
    ASSERT_EQ(batch.instances.size(), 2u);
    EXPECT_EQ(batch.instances[0].renderer, &a);
    EXPECT_EQ(batch.instances[0].subsetIndex, 0);
    EXPECT_EQ(batch.instances[0].transformType, 1);
    EXPECT_EQ(batch.instances[0].worldMatrix.GetPosition().x, 1.0f);
    EXPECT_EQ(batch.instances[1].renderer, &b);
    EXPECT_EQ(batch.instances[1].subsetIndex, 3);
    EXPECT_EQ(batch.instances[1].worldMatrix.GetPosition().x, 2.0f);

    EXPECT_EQ(queue.GetQueuedCount(), 0u);
    queue.Flush(); // empty: nothing drawn
    EXPECT_EQ(g_Batches.size(), 1u);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(RendererBatchQueueTest, SingleQueuedEntryIsDrawnDirectlyWithItsOwnMatrix)
{
    FakeRenderer a(kRendererTypeSprite, 1, device);
    RendererBatchQueue queue;
    // The subset, the offset and the transform type all differ from zero, so a value that was
    // dropped or left at its default would show up below.
    queue.Add(&a, 2, positions, Translation(5), 4 | 1);
    queue.Flush();
    EXPECT_TRUE(g_Batches.empty());
    ASSERT_EQ(device.calls.size(), 3u);
    ExpectDirectDraw(0, 5.0f, 4 | 1, 1, 2);
    EXPECT_EQ(a.lastChannels, &positions);
}

TEST_F(RendererBatchQueueTest, ChangingBindingOrKindFlushesWhatIsQueued)
{
    FakeRenderer mesh1(kRendererTypeMesh, 1, device);
    FakeRenderer mesh2(kRendererTypeMesh, 2, device);
    FakeRenderer mesh3(kRendererTypeMesh, 3, device);
    FakeRenderer sprite(kRendererTypeSprite, 4, device);
    FakeRenderer sprite2(kRendererTypeSprite, 5, device);
    RendererBatchQueue queue;

    queue.Add(&mesh1, 0, positions, Translation(1), 0);
    queue.Add(&mesh2, 0, otherPositions, Translation(2), 0); // equal content, other binding: flush
    // Only mesh1 was queued when the binding changed, so it goes out as a direct draw with three
    // device calls, while mesh2 opens the next group.
    ASSERT_EQ(device.calls.size(), 3u);
    ExpectDirectDraw(0, 1.0f, 0, 1, 0);
    EXPECT_EQ(queue.GetQueuedCount(), 1u);

    queue.Add(&mesh3, 1, otherPositions, Translation(3), 0);
    queue.Add(&sprite, 0, otherPositions, Translation(4), 0); // other kind: flush the two meshes
    // The group held mesh2 and mesh3, two entries, so this time the flush goes to the mesh batch
    // routine. The sprite is queued only after that.
    ASSERT_EQ(g_Batches.size(), 1u);
    EXPECT_EQ(g_Batches[0].rendererType, kRendererTypeMesh);
    EXPECT_EQ(g_Batches[0].instances.size(), 2u);
    EXPECT_EQ(g_Batches[0].channels, &otherPositions);

    queue.Add(&sprite2, 0, otherPositions, Translation(5), 0);
    queue.Flush();
    ASSERT_EQ(g_Batches.size(), 2u);
    EXPECT_EQ(g_Batches[1].rendererType, kRendererTypeSprite);
    EXPECT_EQ(g_Batches[1].instances.size(), 2u);
    // Still the three calls of mesh1: neither of the two batches touched the device.
    EXPECT_EQ(device.calls.size(), 3u);
}

TEST_F(RendererBatchQueueTest, UnbatchableDrawsGoOutAtOnce)
{
    struct Case
    {
        const char* label;
        uint8_t rendererType;
        int particleRenderMode;
        bool passReadsPositions;
        bool texGenPosition;
        bool texGenNormal;
    };
    // Each row breaks one condition for batching and leaves the others met, so a failure points to
    // a single check. The label is printed with it.
    const Case cases[] = {
        {"particle system in render mode 4", kRendererTypeParticleSystem, 4, true, false, false},
        {"renderer of another kind", 2, 0, true, false, false},
        {"pass that reads no positions", kRendererTypeMesh, 0, false, false, false},
        {"texture coordinates generated from positions", kRendererTypeMesh, 0, true, true, false},
        {"texture coordinates generated from normals", kRendererTypeSprite, 0, true, false, true},
    };
    for (const Case& c : cases)
    {
        device.calls.clear();
        // Each case sees the normalization handed on, as after a fresh start.
        device.InvalidateState();
        device.texGenUsesPosition = c.texGenPosition;
        device.texGenUsesNormal = c.texGenNormal;
        FakeRenderer renderer(c.rendererType, 9, device, c.particleRenderMode);
        RendererBatchQueue queue;
        // Translation 7, type 2, id 9 and subset 1 are the values ExpectDirectDraw looks for
        // below.
        queue.Add(&renderer, 1, c.passReadsPositions ? positions : colorsOnly, Translation(7), 2);
        // Nothing may be queued: the draw has already happened inside Add.
        EXPECT_EQ(queue.GetQueuedCount(), 0u) << c.label;
        ASSERT_EQ(device.calls.size(), 3u) << c.label;
        ExpectDirectDraw(0, 7.0f, 2, 9, 1);
        // A flush afterwards must not draw the renderer a second time.
        queue.Flush();
        EXPECT_EQ(device.calls.size(), 3u) << c.label;
    }
    EXPECT_TRUE(g_Batches.empty());
}

TEST_F(RendererBatchQueueTest, NormalsAreNotAskedAboutWhenPositionsAlreadyForbidBatching)
{
    device.texGenUsesPosition = true;
    FakeRenderer renderer(kRendererTypeMesh, 1, device);
    RendererBatchQueue queue;
    queue.Add(&renderer, 0, positions, Translation(1), 0);
    // The position question is asked once and its answer settles the matter, so the normal
    // question is skipped by short-circuit evaluation.
    EXPECT_EQ(device.positionQueries, 1);
    EXPECT_EQ(device.normalQueries, 0);
}

TEST_F(RendererBatchQueueTest, ParticleSystemsOutsideMode4AreBatched)
{
    // Two different modes, 0 and 3, share one batch: the mode decides only whether a system may be
    // queued and does not split a group.
    FakeRenderer a(kRendererTypeParticleSystem, 1, device, 0);
    FakeRenderer b(kRendererTypeParticleSystem, 2, device, 3);
    RendererBatchQueue queue;
    queue.Add(&a, 0, positions, Translation(1), 0);
    queue.Add(&b, 0, positions, Translation(2), 0);
    queue.Flush();
    ASSERT_EQ(g_Batches.size(), 1u);
    EXPECT_EQ(g_Batches[0].rendererType, kRendererTypeParticleSystem);
    EXPECT_EQ(g_Batches[0].instances.size(), 2u);
}

TEST_F(RendererBatchQueueTest, KindWithoutBatchRoutineIsDrawnOneByOne)
{
    // Replaces the routines installed by SetUp with null ones. Meshes are still queued, since
    // their kind alone allows it, and the missing routine is noticed only at the flush.
    SetRendererBatchFunctions(RendererBatchFunctions());
    FakeRenderer a(kRendererTypeMesh, 1, device);
    FakeRenderer b(kRendererTypeMesh, 2, device);
    RendererBatchQueue queue;
    queue.Add(&a, 0, positions, Translation(1), 0);
    queue.Add(&b, 1, positions, Translation(2), 1);
    queue.Flush();
    // Two direct draws of three calls each, in the order they were added; the second starts at
    // index 3.
    ASSERT_EQ(device.calls.size(), 6u);
    ExpectDirectDraw(0, 1.0f, 0, 1, 0);
    ExpectDirectDraw(3, 2.0f, 1, 2, 1);
}

TEST_F(RendererBatchQueueTest, QueueGrowsPastItsInitialRoom)
{
    std::vector<FakeRenderer> renderers;
    // 128 + 5 = 133 entries, so the queue's storage has to grow while it is being filled.
    const int count = RendererBatchQueue::kInitialCapacity + 5;
    // With the room reserved, emplace_back never moves renderers that are already in place.
    renderers.reserve(count);
    for (int i = 0; i < count; ++i)
        renderers.emplace_back(kRendererTypeMesh, i, device);
    RendererBatchQueue queue;
    for (int i = 0; i < count; ++i)
        queue.Add(&renderers[i], i, positions, Translation(float(i)), 0);
    queue.Flush();
    ASSERT_EQ(g_Batches.size(), 1u);
    ASSERT_EQ(g_Batches[0].instances.size(), size_t(count));
    // The last entry, index 132, was added after the growth and must still carry its own renderer
    // and matrix.
    EXPECT_EQ(g_Batches[0].instances[count - 1].renderer, &renderers[count - 1]);
    EXPECT_EQ(g_Batches[0].instances[count - 1].worldMatrix.GetPosition().x, float(count - 1));
}
} // namespace rendererbatchqueuetests
