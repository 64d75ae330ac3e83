/*
 * Draws LineRenderer components into a device that keeps the vertex data it is given, then checks
 * the strip, the bounds, the scene registration and the stored bytes. A test adds a line to a game
 * object, sets its points, makes a camera current and calls Render directly; Vertex then reads
 * back what reached the kept chunk. Those positions are in view space, so checks against world
 * points go through the camera-to-world matrix. Joining the scene waits for
 * ProcessPendingRegistrations, while a line that loses its points leaves at once.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/LineRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/StackAllocator.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "TestSupport/GfxDevice/ChunkKeepingDevice.h"

namespace linerenderertests
{
using namespace cameratest;

// Script entry points bound by their full signature, so a test can pass through the managed
// wrapper and its argument passing instead of calling the C++ methods.
const InternalCall<void(managed::Object*, int32_t)> s_SetVertexCount(
    "ZelvoEngine.LineRenderer::INTERNAL_CALL_SetVertexCount(ZelvoEngine.LineRenderer,System.Int32)");
const InternalCall<void(managed::Object*, int32_t, Vector3f*)> s_SetPosition(
    "ZelvoEngine.LineRenderer::INTERNAL_CALL_SetPosition(ZelvoEngine.LineRenderer,System.Int32,ZelvoEngine.Vector3&)");

class LineRendererTest : public CameraTest
{
protected:
    // Members are built before this body runs, so the device handed over here is complete.
    LineRendererTest() { SetGfxDevice(&m_Chunks); }
    // The base fixture's device goes back in before m_Chunks is destroyed; otherwise the base
    // teardown would run with a pointer to a dead device.
    ~LineRendererTest() override { SetGfxDevice(&m_Device); }

    LineRenderer& AddLine(const char* name)
    {
        GameObject& gameObject = Make(name);
        return *static_cast<LineRenderer*>(AddComponent(gameObject, kLineRendererClassID, nullptr, nullptr));
    }

    // A current camera at (0, 0, −10) looking down +z.
    Camera& Eye()
    {
        // Tests that read vertices back call this before Render, because they need the same
        // camera's matrix to undo the view transform.
        Camera& camera = MakeCamera("eye", Vector3f(0, 0, -10));
        GetCameraManager()->SetCurrentCamera(&camera);
        return camera;
    }

    // Reads the kept bytes in place, without a bounds check, so a draw must have come first. Point
    // i owns vertices 2i and 2i + 1, one on either side of the line; for two points the last pair
    // is 2 and 3.
    const LineStripVertex& Vertex(int index) const
    {
        return reinterpret_cast<const LineStripVertex*>(m_Chunks.vbo.vertices.data())[index];
    }

    ChunkDevice m_Chunks;
};

TEST_F(LineRendererTest, ANewLineDrawsFromTheOriginOneUnitAlongZ)
{
    LineRenderer& line = AddLine("line");
    EXPECT_TRUE(line.GetUseWorldSpace());
    EXPECT_EQ(line.GetPositions(), (std::vector<Vector3f>{Vector3f(0, 0, 0), Vector3f(0, 0, 1)}));
    EXPECT_EQ(line.GetParameters().startColor, ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(line.IsRenderable());
    // Adding the component only queues the renderer. The handle stays −1 until the queue is
    // processed.
    Renderer::ProcessPendingRegistrations();
    EXPECT_NE(line.GetSceneHandle(), -1);

    Camera& camera = Eye();
    VertexChannelBinding channels;
    line.Render(0, channels);
    ASSERT_EQ(m_Chunks.vbo.draws, 1);
    EXPECT_EQ(m_Chunks.vbo.mode, kDrawTriangleStrip);
    EXPECT_EQ(m_Chunks.vbo.mask, 13u);
    // Two points with two vertices apiece give 4. A strip needs no index list, hence the 0 below.
    EXPECT_EQ(m_Chunks.vbo.releasedVertices, 4u);
    EXPECT_EQ(m_Chunks.vbo.releasedIndices, 0u);
    // Built in view space and put back into the world by the device's world matrix. The line
    // points at the eye: no width across it.
    const Matrix4x4f toWorld = camera.GetCameraToWorldMatrix();
    ASSERT_FALSE(m_Chunks.calls.empty());
    EXPECT_EQ(m_Chunks.calls.back().name, "SetWorldMatrix");
    EXPECT_EQ(m_Chunks.calls.back().matrix.GetPosition(), toWorld.GetPosition());
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f world = toWorld.MultiplyPoint3(Vertex(i).position);
        EXPECT_NEAR(world.x, 0.0f, 1e-5f);
        EXPECT_NEAR(world.y, 0.0f, 1e-5f);
        // Vertices 0 and 1 belong to the point at z = 0, vertices 2 and 3 to the one at z = 1.
        EXPECT_NEAR(world.z, i < 2 ? 0.0f : 1.0f, 1e-5f);
        // White with full alpha has the same value in whatever order the channels are packed.
        EXPECT_EQ(Vertex(i).color, 0xFFFFFFFFu);
    }
    // u runs along the line from 0 to 1, so the second point's vertices carry 1.
    EXPECT_EQ(Vertex(1).v, 0.0f);
    EXPECT_EQ(Vertex(2).u, 1.0f);
}

// Three points at x = −1, 0 and 1 put the middle one at exactly half, whether the blend goes by
// index or by length. Its width is then 0 + (2 − 0) · 0.5 = 1, and its colour channels are 0.5,
// which is 127.5 of 255 and rounds to 128.
TEST_F(LineRendererTest, WidthsAndColoursBlendAlongThePoints)
{
    LineRenderer& line = AddLine("line");
    line.SetVertexCount(3);
    for (int i = 0; i < 3; ++i)
        line.SetPosition(i, Vector3f(static_cast<float>(i - 1), 0, 0));
    line.SetWidth(0, 2);
    line.SetColors(ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 0, 1, 0));
    Eye();
    line.Render(0, VertexChannelBinding());
    ASSERT_EQ(m_Chunks.vbo.releasedVertices, 6u);
    // Across a line seen side on the width lies along the view's y.
    EXPECT_NEAR(Vertex(0).position.y - Vertex(1).position.y, 0.0f, 1e-6f);
    // The absolute value leaves open which vertex of a pair is the upper one.
    EXPECT_NEAR(std::fabs(Vertex(2).position.y - Vertex(3).position.y), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(Vertex(4).position.y - Vertex(5).position.y), 2.0f, 1e-5f);
    EXPECT_EQ(Vertex(2).position.x, Vertex(3).position.x);
    EXPECT_EQ(ColorRGBA32::FromUInt32(Vertex(2).color), ColorRGBA32(128, 0, 128, 128));
    EXPECT_EQ(Vertex(2).u, 0.5f);
}

// The points (0, 0, 0) and (0, 2, 4) have their box centre at (0, 1, 2). With world-space points
// that is the world centre, and the local one is found by taking the transform's 5 off x. With
// local points the roles swap: the local centre is (0, 1, 2) and the world centre gains 5.
TEST_F(LineRendererTest, LocalPointsFollowTheTransformAndBoundsFollowThePoints)
{
    LineRenderer& line = AddLine("line");
    TransformOf(line.GetGameObject()).SetPosition(Vector3f(5, 0, 0));
    line.SetPosition(1, Vector3f(0, 2, 4));
    line.UpdateTransformInfo();
    EXPECT_EQ(line.GetWorldBounds().center, Vector3f(0, 1, 2));
    EXPECT_EQ(line.GetLocalBounds().center, Vector3f(-5, 1, 2));
    line.SetUseWorldSpace(false);
    // Bounds are read after a fresh UpdateTransformInfo, since switching the space changes how the
    // same points are interpreted.
    line.UpdateTransformInfo();
    EXPECT_EQ(line.GetLocalBounds().center, Vector3f(0, 1, 2));
    EXPECT_EQ(line.GetWorldBounds().center, Vector3f(5, 1, 2));
    Camera& camera = Eye();
    line.Render(0, VertexChannelBinding());
    // The two vertices of a point lie equally far to either side of it, so their mean cancels the
    // width and gives back the point itself.
    const Vector3f end = camera.GetCameraToWorldMatrix().MultiplyPoint3(
        (Vertex(2).position + Vertex(3).position) * 0.5f);
    EXPECT_NEAR(end.x, 5.0f, 1e-5f);
    EXPECT_NEAR(end.y, 2.0f, 1e-5f);
    EXPECT_NEAR(end.z, 4.0f, 1e-5f);
}

TEST_F(LineRendererTest, BadCountsAndIndicesLogAndChangeNothingElse)
{
    LineRenderer& line = AddLine("line");
    // Registered first, so that the −1 further down shows a real removal and not a line that had
    // yet to join.
    Renderer::ProcessPendingRegistrations();
    ASSERT_NE(line.GetSceneHandle(), -1);
    // A new line has two points, which makes 2 the first index out of range.
    line.SetPosition(2, Vector3f(9, 9, 9));
    EXPECT_TRUE(m_Log.Contains("LineRenderer.SetPosition index out of bounds!"));
    EXPECT_EQ(line.GetPositions()[1], Vector3f(0, 0, 1));
    line.SetVertexCount(LineRenderer::kMaxPoints + 1);
    EXPECT_TRUE(m_Log.Contains("LineRenderer.SetVertexCount: Vertex count is too large!"));
    EXPECT_EQ(line.GetPositions().size(), 2u);
    // The two bad counts differ in effect: one above the maximum leaves the points alone, while a
    // negative one logs and then empties the line.
    line.SetVertexCount(-3);
    EXPECT_TRUE(m_Log.Contains("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"));
    EXPECT_TRUE(line.GetPositions().empty());
    // No registration pass runs in between: a line with nothing to draw leaves the scene straight
    // from SetVertexCount.
    EXPECT_EQ(line.GetSceneHandle(), -1);
    line.Render(0, VertexChannelBinding());
    EXPECT_EQ(m_Chunks.vbo.draws, 0);
}

// Stands in for the calling thread's temporary stack while it lives, so that the blocks a draw
// takes with the temporary label can be seen.
class ScopedTempStackProbe
{
public:
    // The old pointer is saved by the initializer, before the body overwrites it. Probes must end
    // in the reverse order of their creation.
    ScopedTempStackProbe() : m_Saved(t_ThreadTempStack) { t_ThreadTempStack = &m_Probe; }
    ~ScopedTempStackProbe() { t_ThreadTempStack = m_Saved; }
    // A copy would put the saved pointer back a second time, possibly while the first probe is
    // still in use.
    ScopedTempStackProbe(const ScopedTempStackProbe&) = delete;
    ScopedTempStackProbe& operator=(const ScopedTempStackProbe&) = delete;

    // The peak is what counts, because the draw has given its block back by the time it returns.
    size_t PeakBytes() const { return m_Probe.GetPeakAllocatedBytes(); }
    bool IsEmpty() { return m_Probe.IsEmpty(); }

private:
    // Room for the longest line tested: 1000 points of three floats take 12000 of the 65536 bytes.
    StackAllocator m_Probe{64 * 1024, "line scratch probe"};
    StackAllocator* m_Saved;
};

// The temporary label reaches the thread stacks only once the engine runtime has started, which
// cannot be undone in this process: the draws run in a child process, which reports what failed.
TEST_F(LineRendererTest, LongLinesTakeTheirWorldPointsFromTemporaryMemoryShortOnesFromTheStack)
{
    // This style runs the test binary anew for the child, so the engine starts in a fresh process
    // and not in a fork of one where other tests have run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes if the child exits with 0 and its stderr matches the text at the end. Failed
    // expectations in the child would not reach the parent, so problems are gathered in a string
    // and printed. The explicit flush comes before _exit, which neither flushes stdio nor runs
    // destructors.
    EXPECT_EXIT(
        {
            StartEngineRuntime();
            Eye();
            std::string failures;
            for (const int points : {2, 165, 166, 1000})
            {
                LineRenderer& line = AddLine("line");
                line.SetVertexCount(points);
                for (int i = 0; i < points; ++i)
                    line.SetPosition(i, Vector3f(static_cast<float>(i), 0, 0));
                size_t peak = 0;
                {
                    // The probe covers the draw alone, so memory used while setting the points is
                    // not counted.
                    ScopedTempStackProbe probe;
                    line.Render(0, VertexChannelBinding());
                    if (!probe.IsEmpty())
                        failures += FormatString("%d points: the scratch block outlived the draw\n", points);
                    peak = probe.PeakBytes();
                }
                const size_t pointBytes = sizeof(Vector3f) * static_cast<size_t>(points);
                // From 166 points on, the peak must cover the whole point array, 166 · 12 = 1992
                // bytes. Up to 165 it must stay below the array's size, which still allows smaller
                // temporary blocks for other uses.
                if (points > 165 ? peak < pointBytes : peak >= pointBytes)
                    failures += FormatString("%d points: %zu temporary bytes at most\n", points, peak);
                // The last point lands where it was set, whichever memory held it.
                const Vector3f last = GetCameraManager()->GetCurrentCamera()->GetCameraToWorldMatrix().MultiplyPoint3(
                    (Vertex(2 * points - 2).position + Vertex(2 * points - 1).position) * 0.5f);
                // The last point has x = points − 1, up to 999. The tolerance is wider than in the
                // other tests because float rounding grows with the coordinate.
                if (m_Chunks.vbo.releasedVertices != 2u * static_cast<uint32_t>(points) ||
                    std::fabs(last.x - static_cast<float>(points - 1)) > 1e-3f)
                    failures += FormatString("%d points: the strip is not drawn through the points\n", points);
            }
            std::fputs(failures.empty() ? "line scratch ok\n" : failures.c_str(), stderr);
            std::fflush(stderr);
            _exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "line scratch ok");
}

TEST_F(LineRendererTest, ALoadedOnePointLineStaysOutOfTheSceneUntilItHasTwo)
{
    LineRenderer& source = AddLine("source");
    source.SetVertexCount(1);
    source.SetWidth(0.25f, 3);
    source.SetUseWorldSpace(false);
    const std::vector<uint8_t> stored = WriteObjectToBytes(source);

    GameObject& gameObject = Make("loaded");
    // Built step by step instead of with AddComponent, so that the stored bytes are read before
    // AwakeFromLoad runs.
    auto* loaded = static_cast<LineRenderer*>(
        Object::CreateByClassID(kLineRendererClassID, 0, kMemRenderer, kCreateObjectDefault));
    Object::AllocateInstanceID(loaded);
    gameObject.AppendComponentInternal(loaded);
    ReadObjectFromBytes(*loaded, stored);
    loaded->AwakeFromLoad(kCreatedAwakeFromLoad);
    EXPECT_EQ(WriteObjectToBytes(*loaded), stored);
    EXPECT_EQ(loaded->GetParameters().endWidth, 3.0f);
    EXPECT_FALSE(loaded->GetUseWorldSpace());
    Renderer::ProcessPendingRegistrations();
    // One point spans no segment, so processing the queue leaves the line out.
    EXPECT_EQ(loaded->GetSceneHandle(), -1);

    // Through the script calls, as a script would.
    s_SetVertexCount(ObjectToScriptingWrapper(loaded), 2);
    Vector3f point(1, 2, 3);
    s_SetPosition(ObjectToScriptingWrapper(loaded), 1, &point);
    // The second point makes the line drawable, but that only queues it; the next processing pass
    // gives it a handle.
    EXPECT_EQ(loaded->GetSceneHandle(), -1);
    Renderer::ProcessPendingRegistrations();
    EXPECT_NE(loaded->GetSceneHandle(), -1);
    EXPECT_EQ(loaded->GetPositions()[1], point);

    // A stored count past the bytes is corruption, not an allocation.
    std::vector<uint8_t> corrupt = stored;
    // Counted back from the end: 1 byte for the world-space flag, 4 · 4 for two widths and two
    // packed colours, 12 for the single point, then the 4-byte count itself. The count thus starts
    // 33 bytes before the end; a stored line with another number of points would need another
    // offset.
    const size_t countAt = stored.size() - 1 - 4 * 4 - 12 - 4;
    const int32_t huge = 0x7FFFFFFF;
    std::memcpy(corrupt.data() + countAt, &huge, sizeof huge);
    // Cleared so that the message found below must come from this read.
    m_Log.Clear();
    ReadObjectFromBytes(*loaded, corrupt);
    EXPECT_TRUE(loaded->GetPositions().empty());
    EXPECT_TRUE(m_Log.Contains("is corrupted"));
}

TEST_F(LineRendererTest, TheStoredFormNamesItsFieldsWithTheirFlags)
{
    LineRenderer& line = AddLine("line");
    TypeTree tree = TypeTreeOf(line);
    EXPECT_EQ(tree.m_Type, "LineRenderer");
    const size_t count = tree.m_Children.size();
    // The line's own fields are the last three, after those of its base classes, so they are
    // addressed from the end. The unsigned count − 3 would wrap around for a shorter list, hence
    // the assertion.
    ASSERT_GE(count, 3u);
    const TypeTree& positions = *tree.m_Children[count - 3];
    const TypeTree& parameters = *tree.m_Children[count - 2];
    const TypeTree& worldSpace = *tree.m_Children[count - 1];
    EXPECT_EQ(positions.m_Name, "m_Positions");
    EXPECT_EQ(positions.m_MetaFlag & 0x800, 0x800);
    // The vector node holds an array node, whose children are the size and then the element.
    EXPECT_EQ(positions.m_Children[0]->m_Children[1]->m_Type, "Vector3f");
    EXPECT_EQ(positions.m_Children[0]->m_Children[1]->m_MetaFlag & 0x200000, 0x200000);
    EXPECT_EQ(parameters.m_Type, "LineParameters");
    ASSERT_EQ(parameters.m_Children.size(), 4u);
    EXPECT_EQ(parameters.m_Children[2]->m_Name, "m_StartColor");
    // A version 2 colour is stored as one packed integer, which is why it takes 4 bytes in the
    // offset worked out in the loading test.
    EXPECT_EQ(parameters.m_Children[2]->m_Version, 2);
    EXPECT_EQ(parameters.m_Children[2]->m_Children[0]->m_Type, "unsigned int");
    EXPECT_EQ(worldSpace.m_Name, "m_UseWorldSpace");
    EXPECT_EQ(worldSpace.m_MetaFlag & 0x4000, 0);
}
} // namespace linerenderertests
