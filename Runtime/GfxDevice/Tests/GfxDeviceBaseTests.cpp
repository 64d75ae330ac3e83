/*
 * Exercises the behaviour shared by graphics devices through a null device that records what it is
 * asked to do, together with the helpers around it: frame statistics, copied vertex buffers and
 * their registry, index and layout utilities, capabilities and reload hooks. A typical test sets a
 * state, then reads back parameter vectors, recorded calls or counters. Some of that state is
 * process-wide, such as the texture name map, capabilities, frame clock and hooks; tests that
 * change the last three reset or restore them before they end.
 */
#include <cstring>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/Shaders/ParserValue.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace gfxdevicebasetests
{
Matrix4x4f NumberedMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = float(i + 1);
    return m;
}

TEST(GfxDeviceBase, InvertProjectionFlipsRowOneOnceAndRestores)
{
    NullGfxDevice device;
    BuiltinShaderParamValues& params = device.GetBuiltinParamValues();
    const Matrix4x4f original = NumberedMatrix();
    params.SetMatrixParam(kBuiltinMatrixProjection, original);

    device.SetInvertProjectionMatrix(true);
    // The second call must change nothing; negating again would undo the flip.
    device.SetInvertProjectionMatrix(true);
    const Matrix4x4f& flipped = params.GetMatrixParam(kBuiltinMatrixProjection);
    // Elements 5 and 13 change sign, so 6 becomes -6 and 14 becomes -14, while elements 1 and 9 of
    // the same row stay as they are.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(flipped[i], (i == 5 || i == 13) ? -original[i] : original[i]) << i;
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorProjectionParams).x, -1.0f);
    EXPECT_TRUE(device.GetInvertProjectionMatrix());

    // Clearing the flag restores the projection exactly, since negating a float twice loses
    // nothing.
    device.SetInvertProjectionMatrix(false);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(params.GetMatrixParam(kBuiltinMatrixProjection)[i], original[i]) << i;
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorProjectionParams).x, 1.0f);
}

void ExpectVector(const Vector4f& actual, const Vector4f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
}

TEST(GfxDeviceBase, LightParametersInViewSpace)
{
    NullGfxDevice device;
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -10)); // camera 10 units back, no rotation
    view.Get(0, 0) = 2.0f;                  // and stretched in x, to tell points from vectors
    device.SetViewMatrix(view);
    const BuiltinShaderParamValues& params = device.GetBuiltinParamValues();

    VertexLight directional;
    directional.type = kVertexLightDirectional;
    directional.position = Vector3f(1, 2, 3);
    directional.color = ColorRGBA(0.5f, 0.25f, 1.0f, 1.0f);
    directional.range = 3.0f;
    directional.quadraticAttenuation = 0.5f;
    device.SetLight(1, directional);
    ExpectVector(params.GetVectorParam(kBuiltinVectorLightColor0 + 1), Vector4f(0.5f, 0.25f, 1.0f, 1.0f), "colour");
    // Directions are negated and take no translation: (1, 2, 3) is stretched to (2, 2, 3) and
    // becomes (-2, -2, -3) with w 0.
    ExpectVector(params.GetVectorParam(kBuiltinVectorLightPosition0 + 1), Vector4f(-2, -2, -3, 0), "direction");
    ExpectVector(params.GetVectorParam(kBuiltinVectorSpotDirection0 + 1), Vector4f(0, 0, 1, 0), "no spot");
    // Without a cone the first two values are -1 and 1; then come the quadratic term 0.5 and the
    // squared range, 3 * 3 = 9.
    ExpectVector(params.GetVectorParam(kBuiltinVectorLightAtten0 + 1), Vector4f(-1, 1, 0.5f, 9), "no spot atten");

    // A 90-degree spot: cos(22.5) and cos(45) of the quarter and half angles.
    VertexLight spot;
    spot.type = kVertexLightSpot;
    spot.position = Vector3f(1, 2, 3);
    spot.spotDirection = Vector3f(0, 0, 1);
    spot.spotAngle = 90.0f;
    spot.range = 2.0f;
    device.SetLight(2, spot);
    const float cosQuarter = 0.92387953f, cosHalf = 0.70710678f;
    // A point does take the translation: x is 1 * 2 = 2, z is 3 - 10 = -7, and w is 1.
    ExpectVector(params.GetVectorParam(kBuiltinVectorLightPosition0 + 2), Vector4f(2, 2, -7, 1), "point");
    ExpectVector(params.GetVectorParam(kBuiltinVectorSpotDirection0 + 2), Vector4f(0, 0, -1, 0), "spot dir");
    // The cone is stored as the cosine of the half angle and the reciprocal of the fade width, 1 /
    // (0.9239 - 0.7071), about 4.61.
    ExpectVector(params.GetVectorParam(kBuiltinVectorLightAtten0 + 2),
                 Vector4f(cosHalf, 1.0f / (cosQuarter - cosHalf), 0, 4), "spot atten");

    // An angle of 0 or less is handled as no cone, even for a spot light; at 0 the two cosines
    // would be equal and the reciprocal infinite.
    for (float angle : { 0.0f, -5.0f })
    {
        spot.spotAngle = angle;
        device.SetLight(3, spot);
        ExpectVector(params.GetVectorParam(kBuiltinVectorSpotDirection0 + 3), Vector4f(0, 0, 1, 0), "angle <= 0");
        EXPECT_EQ(params.GetVectorParam(kBuiltinVectorLightAtten0 + 3).x, -1.0f);
    }
}

TEST(GfxDeviceBase, TextureIDsAreNeverZeroAndUniqueAcrossThreads)
{
    NullGfxDevice device;
    const int kThreads = 4, kPerThread = 2000;
    // Each thread appends to its own inner vector and the outer one is sized beforehand, so the
    // test needs no lock of its own.
    std::vector<std::vector<TextureID>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                taken[t].push_back(device.CreateTextureID());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<TextureID> all;
    for (const std::vector<TextureID>& ids : taken)
        all.insert(ids.begin(), ids.end());
    // A set drops duplicates, so 4 * 2000 = 8000 entries mean that no ID was handed out twice.
    EXPECT_EQ(all.size(), size_t(kThreads * kPerThread));
    EXPECT_EQ(all.count(0), 0u);
    EXPECT_NE(device.CreateRenderSurfaceID(), 0);
}

TEST(GfxDeviceBase, NativeTextureNamesThroughTheMap)
{
    NullGfxDevice device;
    const TextureID id = device.CreateTextureID();
    EXPECT_EQ(device.GetNativeTextureID(id), 0u);
    device.RegisterNativeTexture(id, 77);
    // Registering an ID again replaces its name, and Erase tells whether there was an entry to
    // remove.
    device.RegisterNativeTexture(id, 78);
    EXPECT_EQ(device.GetNativeTextureID(id), 78u);
    EXPECT_TRUE(TextureNameMap::Erase(id));
    EXPECT_FALSE(TextureNameMap::Erase(id));
    EXPECT_EQ(device.GetNativeTextureID(id), 0u);
    device.RegisterNativeTexture(id, 5);
    EXPECT_EQ(device.GetNativeTextureID(id), 5u);

    // A device made later sees the entries; destroying one keeps them.
    {
        NullGfxDevice second;
        EXPECT_EQ(second.GetNativeTextureID(id), 5u);
    }
    EXPECT_EQ(TextureNameMap::Lookup(id), 5u);
    // The hash is pinned to one exact value, so changing the function fails here even if lookups
    // still work.
    EXPECT_EQ(TextureNameMap::HashKey(11), 0x31b1c14bu);
}

struct ShapeTriangle
{
    Vector3f corners[3];
};

// Collects the recorded vertex calls and groups them in threes; other kinds of call are skipped,
// and an incomplete last group is dropped.
std::vector<ShapeTriangle> TrianglesOf(const NullGfxDevice& device)
{
    std::vector<ShapeTriangle> triangles;
    std::vector<Vector3f> vertices;
    for (const NullGfxDevice::ImmediateCall& call : device.immediate)
        if (call.kind == 'V')
            vertices.push_back(call.value);
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
        triangles.push_back({ { vertices[i], vertices[i + 1], vertices[i + 2] } });
    return triangles;
}

TEST(GfxDeviceBase, DodecahedronFacesLieAtSizeAndFaceOutward)
{
    NullGfxDevice device;
    const Vector3f centre(1, -2, 3);
    const float size = 2.5f;
    device.DrawImmediateShape(kImmediateShapeSphereProxy, centre.x, centre.y, centre.z, size);
    ASSERT_GE(device.immediate.size(), 2u);
    EXPECT_EQ(device.immediate.front().kind, 'B');
    EXPECT_EQ(device.immediate.front().mode, kPrimitiveTriangles);
    EXPECT_EQ(device.immediate.back().kind, 'E');

    const std::vector<ShapeTriangle> triangles = TrianglesOf(device);
    ASSERT_EQ(triangles.size(), 36u);
    // The factor is the ratio of corner distance to face distance in a regular dodecahedron, so
    // the faces, not the corners, lie at size: corners are at 2.5 * 1.258408, about 3.146.
    const float s = size * 1.258408f;
    EXPECT_NEAR(triangles[0].corners[0].x, centre.x + 0.607f * s, 1e-4f);
    EXPECT_NEAR(triangles[0].corners[1].y, centre.y + 0.577f * s, 1e-4f);
    EXPECT_NEAR(triangles[0].corners[2].x, centre.x - 0.491f * s, 1e-4f);
    for (size_t t = 0; t < triangles.size(); ++t)
    {
        const ShapeTriangle& tri = triangles[t];
        // The cross product of two edges points outward just when the corners turn the right way,
        // so a reversed triangle would give a negative distance below.
        Vector3f normal = Cross(tri.corners[1] - tri.corners[0], tri.corners[2] - tri.corners[0]);
        const float length = std::sqrt(Dot(normal, normal));
        ASSERT_GT(length, 0.0f) << t;
        normal *= 1.0f / length;
        // Distance of the triangle's plane from the centre, positive when the normal points away.
        const float distance = Dot(normal, tri.corners[0] - centre);
        // The corner constants have three digits, so the plane may be off by 0.2 percent, 0.005
        // here.
        EXPECT_NEAR(distance, size, size * 2e-3f) << "triangle " << t;
    }
}

TEST(GfxDeviceBase, CubeAndUnknownShapes)
{
    NullGfxDevice device;
    device.DrawImmediateShape(kImmediateShapeCube, 0, 0, 0, 1);
    ASSERT_EQ(device.immediate.size(), 27u); // begin, normal, 24 vertices, end
    EXPECT_EQ(device.immediate[0].mode, kPrimitiveQuads);
    // Every quad lies on one face of the cube and faces outward.
    for (int q = 0; q < 6; ++q)
    {
        // The first vertex is at 2, after begin and normal; three corners of a quad fix its plane.
        // The cube is centred on the origin, so a positive dot product means outward.
        const Vector3f a = device.immediate[2 + q * 4].value, b = device.immediate[3 + q * 4].value,
                       c = device.immediate[4 + q * 4].value;
        const Vector3f normal = Cross(b - a, c - a);
        EXPECT_GT(Dot(normal, a), 0.0f) << "quad " << q;
    }

    LogMessageCapture log;
    device.immediate.clear();
    device.DrawImmediateShape(2, 0, 0, 0, 1);
    EXPECT_TRUE(device.immediate.empty());
    EXPECT_TRUE(log.Contains("Unknown ImmediateShape"));
}

TEST(GfxDeviceStats, ScreenMemoryAndPrimitiveCounts)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenMemoryBytes, 49152);
    // Each pixel costs the second size once plus samples times the first and third: 4 + 4 * (4 +
    // 4) = 36 bytes, and 320 * 480 pixels give 5529600.
    stats.SetScreenParams(320, 480, 4, 4, 4, 4);
    EXPECT_EQ(stats.screenMemoryBytes, 5529600);
    stats.SetScreenParams(100, 10, -1, -1, -1, -1); // keeps the per-pixel sizes and samples
    EXPECT_EQ(stats.screenMemoryBytes, 100 * 10 * (4 + 4 * 8));
    stats.SetScreenParams(10, 10, 2, 3, 1, 0); // samples 0 counts as 1
    EXPECT_EQ(stats.screenMemoryBytes, 10 * 10 * (3 + 1 * (2 + 1)));

    struct Case { int type; int count; int primitives; };
    // Incomplete primitives are dropped: 10 indices make 3 triangles, and two whole quads count as
    // 4 triangles. Strips lose 2 for triangles and 1 for lines; an unknown type counts 0.
    const Case cases[] = { { kPrimitiveTriangles, 10, 3 }, { kPrimitiveTriangleStrip, 10, 8 },
                           { kPrimitiveQuads, 10, 4 },     { kPrimitiveLines, 10, 5 },
                           { kPrimitiveLineStrip, 10, 9 }, { kPrimitivePoints, 10, 10 },
                           { 9, 10, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimitiveCount(c.count, c.type), c.primitives) << c.type;

    // The primitive count comes from the 10 indices, 10 - 2 = 8, while 12 is the vertex count and
    // 5 the time in ticks.
    stats.AddDraw(kPrimitiveTriangleStrip, 10, 12, 5);
    EXPECT_EQ(stats.counters.triangles, 8);
    EXPECT_EQ(stats.counters.primitives, 8);
    EXPECT_EQ(stats.counters.vertices, 12);
    EXPECT_EQ(stats.counters.drawCalls, 1);
    EXPECT_EQ(stats.counters.drawTicks, 5);
}

// A hand-set clock makes the measured frame time exact: 1.25 - 1.0 = 0.25.
double g_FakeSeconds = 0.0;
double FakeClock()
{
    return g_FakeSeconds;
}

TEST(GfxDeviceStats, ResetKeepsRenderTextureMemorySaveAndRestoreCounters)
{
    NullGfxDevice device;
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.renderTextureMemoryBytes = 1234;
    stats.AddDraw(kPrimitiveTriangles, 6, 6, 0);
    device.AddBatchingStats(10, 30, 4);
    EXPECT_EQ(stats.counters.batches, 1);
    EXPECT_EQ(stats.counters.batchedDrawCalls, 4);

    SetFrameTimingClock(&FakeClock);
    g_FakeSeconds = 1.0;
    device.BeginFrameTiming();
    EXPECT_TRUE(stats.timingActive);
    g_FakeSeconds = 1.25;
    device.EndFrameTiming();
    // The fake clock is removed as soon as the measurement ends, so later tests do not read it.
    SetFrameTimingClock(nullptr);
    EXPECT_FALSE(stats.timingActive);
    EXPECT_FLOAT_EQ(stats.frameTime, 0.25f);

    device.SaveFrameStats();
    // Reset empties the per-frame counters but not the render-texture memory; the saved copy then
    // brings the counters and frame time back.
    device.ResetFrameStats();
    EXPECT_EQ(stats.counters.drawCalls, 0);
    EXPECT_EQ(stats.counters.batches, 0);
    EXPECT_EQ(stats.renderTextureMemoryBytes, 1234);
    device.RestoreFrameStats();
    EXPECT_EQ(stats.counters.drawCalls, 1);
    EXPECT_EQ(stats.counters.triangles, 2);
    EXPECT_FLOAT_EQ(stats.frameTime, 0.25f);
}

// A minimal concrete buffer: it copies vertices, counts the lost and recreate calls, and makes two
// inherited helpers reachable from the tests.
class TestBufferedVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexData& vertexData) override
    {
        const bool allModes[3] = { true, true, true };
        CopyVertexData(vertexData, allModes);
    }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t, int, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool IsVertexBufferLost() const override { return false; }
    void MarkBuffersLost() override { ++lostCount; }
    void RecreateBuffers() override { ++recreateCount; }
    using BufferedVBO::GetChannelOffsets;
    using BufferedVBO::GetChannelPointers;
    int lostCount = 0;
    int recreateCount = 0;
};

TEST(BufferedVBO, StreamsAreAlignedAndTheBlockIsReused)
{
    std::vector<uint8_t> bytes(100 * 12 + 100 * 20);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = 1u << kVertexChannelVertex;
    streams[0].stride = 12;
    streams[1].channelMask = (1u << kVertexChannelNormal) | (1u << kVertexChannelTexCoord0);
    streams[1].offset = 1200;
    streams[1].stride = 20;
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
    channels[kVertexChannelNormal] = { 1, 0, kChannelFormatFloat, 3 };
    channels[kVertexChannelTexCoord0] = { 1, 12, kChannelFormatFloat, 2 };
    VertexData data;
    data.SetView(channels, streams, 100, bytes.data());

    TestBufferedVBO vbo;
    // The mode is set before the upload and stays with the stream through later uploads, which the
    // mapping checks rely on.
    vbo.SetVertexStreamMode(1, kStreamModeMappable);
    vbo.UpdateVertexData(data);
    // 100 vertices of 12 bytes end at 1200, already a multiple of 16, so no padding is added; the
    // second stream brings the data to 3200.
    EXPECT_EQ(vbo.GetPackedStream(1).offset, 1200u);
    EXPECT_EQ(vbo.GetDataSize(), 3200);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 3216);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vbo.GetVertexCopy()) % 32, 0u);
    EXPECT_EQ(0, std::memcmp(vbo.GetVertexCopy(), bytes.data(), bytes.size()));
    const uint8_t* block = vbo.GetVertexCopy();
    vbo.UpdateVertexData(data);
    // A second upload of the same size must keep the block, so the pointer stays the same.
    EXPECT_EQ(vbo.GetVertexCopy(), block);

    // An odd stride pads the next stream to 16 bytes.
    streams[0].stride = 13;
    data.SetView(channels, streams, 100, bytes.data());
    vbo.UpdateVertexData(data);
    // 100 * 13 = 1300 rounds up to 1312, which is 82 * 16.
    EXPECT_EQ(vbo.GetPackedStream(1).offset, 1312u);

    const void* pointers[kVertexChannelCount];
    int strides[kVertexChannelCount];
    vbo.GetChannelPointers(pointers, strides);
    // Pointers lead into the packed copy: stream start 1312 plus channel offset 12. A channel
    // absent from the data gives null.
    EXPECT_EQ(pointers[kVertexChannelTexCoord0], vbo.GetVertexCopy() + 1312 + 12);
    EXPECT_EQ(strides[kVertexChannelTexCoord0], 20);
    EXPECT_EQ(pointers[kVertexChannelColor], nullptr);

    VertexStreamMapping mapping;
    EXPECT_FALSE(vbo.MapVertexStream(mapping, 0)) << "static stream";
    EXPECT_FALSE(vbo.IsVertexStreamMapped(0));
    ASSERT_TRUE(vbo.MapVertexStream(mapping, 1));
    EXPECT_TRUE(vbo.IsVertexStreamMapped(1));
    EXPECT_EQ(mapping.data, vbo.GetVertexCopy() + 1312);
    EXPECT_EQ(mapping.stride, 20u);
    EXPECT_EQ(mapping.vertexCount, 100u);
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(1));

    // Unloading drops the copy, and with it the chance to map even a mappable stream.
    vbo.UnloadSourceVertices();
    EXPECT_FALSE(vbo.MapVertexStream(mapping, 1)) << "no copy";
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 0);
}

TEST(BufferedVBO, RegistryWalksEveryRegisteredBuffer)
{
    NullGfxDevice device;
    // The buffers are declared after the device, so they are destroyed first, while its list still
    // exists.
    TestBufferedVBO a, b, c;
    device.RegisterVBO(&a);
    device.RegisterVBO(&b);
    device.RegisterVBO(&c);
    device.RegisterVBO(&b); // moves to the front, still once
    device.UnregisterVBO(&c);
    EXPECT_FALSE(c.IsInList());
    device.MarkAllVBOsLost();
    device.RecreateAllBuffers();
    // Two marks in total show that b is walked once and the removed c not at all.
    EXPECT_EQ(a.lostCount + b.lostCount + c.lostCount, 2);
    EXPECT_EQ(a.recreateCount, 1);
    EXPECT_EQ(b.recreateCount, 1);
    EXPECT_EQ(c.recreateCount, 0);
    EXPECT_EQ(device.dynamicVBO.recreateCount, 1);
    {
        TestBufferedVBO gone;
        device.RegisterVBO(&gone);
    } // a destroyed buffer leaves the list by itself
    // This walk would touch a destroyed object if the destructor left it linked.
    device.MarkAllVBOsLost();
    EXPECT_EQ(a.lostCount, 2);
    EXPECT_EQ(HasStreamWithMode(a, kStreamModeStatic), false); // no streams yet
}

TEST(VertexBufferUtility, QuadsToTrianglesAndDefaultLayout)
{
    const uint16_t quads[12] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    uint16_t out[18] = {};
    // The room is 35 bytes: two quads take 2 * 6 * 2 = 24 and the remaining 11 do not fit a third,
    // which is left out whole.
    uint16_t* end = QuadsToTriangles(out, 2 * 12 + 11, quads, 3);
    EXPECT_EQ(end - out, 12);
    const uint16_t expected[12] = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 };
    EXPECT_TRUE(std::equal(expected, expected + 12, out));
    EXPECT_EQ(out[12], 0);

    EXPECT_EQ(DefaultVertexStride(0x3F), 60u);
    // Position takes 12 bytes and colour 4; the colour is one packed element, hence dimension 1.
    EXPECT_EQ(DefaultVertexStride((1u << kVertexChannelVertex) | (1u << kVertexChannelColor)), 16u);
    EXPECT_EQ(DefaultChannelFormat(kVertexChannelColor), 2);
    EXPECT_EQ(DefaultChannelDimension(kVertexChannelColor), 1);
    EXPECT_EQ(DefaultChannelDimension(kVertexChannelTangent), 4);
}

TEST(GfxDeviceBase, DeviceProjectionMatrixMapsDepthToZeroOne)
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    Matrix4x4f gl = m;
    // With the first flag true nothing changes, even though the second asks for a y flip.
    MakeDeviceProjectionMatrix(gl, true, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gl[i], m[i]) << i;

    Matrix4x4f device = m;
    MakeDeviceProjectionMatrix(device, false, true);
    // The near plane maps to depth 0 and the far plane to 1 after the divide.
    for (float z : { -1.0f, -100.0f })
    {
        const Vector4f clip = device.MultiplyVector4(Vector4f(0, 1, z, 1));
        const Vector4f glClip = m.MultiplyVector4(Vector4f(0, 1, z, 1));
        EXPECT_NEAR(clip.z / clip.w, z == -1.0f ? 0.0f : 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(clip.y, -glClip.y);
    }
}

TEST(GfxDeviceBase, RecordingAndMainThreadShadersAreRefusedAndOverridesReplaced)
{
    NullGfxDevice device;
    LogMessageCapture log;
    const Tintforge::ParserValue value;
    const Tintforge::ParserColor color;
    device.RecordSetBlendState(nullptr, value, nullptr);
    device.RecordSetFog(0, value, value, value, color, nullptr);
    EXPECT_EQ(log.CountContaining("GfxDevice does not support recording"), 2u);

    const int32_t ids[] = { 3, 4 };
    const float values[] = { 1, 2, 3 };
    device.SetMaterialProperties({ ids, 2, values, 3 });
    // A new set replaces the old one instead of merging: ID 3 is gone afterwards.
    device.SetMaterialProperties({ ids + 1, 1, values, 1 });
    ASSERT_EQ(device.GetMaterialPropertyIDs().size(), 1u);
    EXPECT_EQ(device.GetMaterialPropertyIDs()[0], 4);
    EXPECT_EQ(device.GetMaterialPropertyValues().size(), 1u);

    device.BeforePluginRenderEvent();
    device.AfterPluginRenderEvent();
    // Plug-in code may change device state, so cached state is invalidated once before and once
    // after the event.
    EXPECT_EQ(device.invalidateCount, 2);

    GetDeviceCaps().maxRenderBufferSize = 2048;
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(2048, 16));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(16, 2049));
    // Capabilities are shared by the whole process, so the changed limit is reset for later tests.
    ResetDeviceCaps(GetDeviceCaps());
}

TEST(GfxDeviceBase, ShapedOverridesAreFoundByIDAndOnesOutsideTheValuesAreDropped)
{
    NullGfxDevice device;
    const int32_t ids[] = {7, 8, 9};
    const float values[] = {0.5f, 1, 2, 3, 4};
    // ID 8 covers values 1 to 4; ID 9 would cover 3 to 6, but there are five values, so it is
    // dropped while the others are kept.
    const int32_t offsets[] = {0, 1, 3};
    const int32_t sizes[] = {1, 4, 4};
    MaterialPropertyOverrides overrides{ids, 3, values, 5, offsets, sizes};
    device.SetMaterialProperties(overrides);

    const float* found = nullptr;
    int size = 0;
    ASSERT_TRUE(device.FindMaterialPropertyOverride(7, found, size));
    EXPECT_EQ(size, 1);
    EXPECT_EQ(*found, 0.5f);
    const Vector4f* vector = device.FindMaterialPropertyVectorOverride(8);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(*vector, Vector4f(1, 2, 3, 4));
    EXPECT_FALSE(device.FindMaterialPropertyOverride(9, found, size)) << "reads past the values";
    EXPECT_EQ(device.FindMaterialPropertyVectorOverride(9), nullptr);
    EXPECT_FALSE(device.FindMaterialPropertyOverride(10, found, size));

    device.SetMaterialProperties(MaterialPropertyOverrides());
    EXPECT_FALSE(device.HasMaterialPropertyOverrides());
    EXPECT_FALSE(device.FindMaterialPropertyOverride(7, found, size)) << "no values outlive the empty hand-over";
    EXPECT_EQ(device.FindMaterialPropertyVectorOverride(8), nullptr);

    // After an empty set, the same data must be accepted as new; taking it for unchanged would
    // leave nothing stored.
    device.SetMaterialProperties(overrides);
    ASSERT_TRUE(device.FindMaterialPropertyOverride(7, found, size)) << "the same values are taken again";
    EXPECT_EQ(*found, 0.5f);
    ASSERT_NE(device.FindMaterialPropertyVectorOverride(8), nullptr);
    EXPECT_EQ(*device.FindMaterialPropertyVectorOverride(8), Vector4f(1, 2, 3, 4));
}

TEST(GfxDeviceBase, OverridesDifferingInAnyPartReplaceTheStoredOnes)
{
    struct Case
    {
        const char* label;
        int32_t ids[2];
        float values[3];
        int32_t offsets[2];
        int32_t sizes[2];
        // The second override's vector afterwards (size 0: none).
        float second[2];
    };
    const Case base{"the same again", {7, 8}, {1, 2, 3}, {0, 1}, {1, 2}, {2, 3}};
    // The later cases start as copies of the base and change one part each, so a comparison that
    // ignored that part would keep the old set.
    Case cases[] = {base, base, base, base, base};
    cases[1].label = "another ID";
    cases[1].ids[1] = 9;
    cases[2].label = "another value";
    cases[2].values[2] = 5;
    cases[2].second[1] = 5;
    cases[3].label = "another offset";
    cases[3].offsets[1] = 0;
    cases[3].second[0] = 1;
    cases[3].second[1] = 2;
    cases[4].label = "another size";
    cases[4].sizes[1] = 1;
    // A size of 1 supplies x; y is then expected to be 0.
    cases[4].second[1] = 0;
    for (const Case& c : cases)
    {
        NullGfxDevice device;
        device.SetMaterialProperties({base.ids, 2, base.values, 3, base.offsets, base.sizes});
        device.SetMaterialProperties({c.ids, 2, c.values, 3, c.offsets, c.sizes});
        EXPECT_EQ(device.GetMaterialPropertyIDs()[1], c.ids[1]) << c.label;
        EXPECT_EQ(device.GetMaterialPropertyValues()[2], c.values[2]) << c.label;
        const Vector4f* vector = device.FindMaterialPropertyVectorOverride(c.ids[1]);
        ASSERT_NE(vector, nullptr) << c.label;
        EXPECT_EQ(vector->x, c.second[0]) << c.label;
        EXPECT_EQ(vector->y, c.second[1]) << c.label;
        // The ID not in use must be missing: 8 after it was replaced by 9, and 9 otherwise.
        EXPECT_EQ(device.FindMaterialPropertyVectorOverride(c.ids[1] == 8 ? 9 : 8), nullptr) << c.label;
    }
}

TEST(DeviceCaps, ResetValuesAndFinishCaps)
{
    DeviceCaps caps;
    ResetDeviceCaps(caps);
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_TRUE(caps.textureFormatSupported[14]);
    EXPECT_FALSE(caps.textureFormatSupported[15]);
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatDefault]);
    EXPECT_FALSE(caps.renderTargetFormatSupported[kRTFormatARGB32]);
    EXPECT_EQ(caps.maxVaryingVectors, 0);

    // A full copy of the live capabilities is put back at the end; the EXPECT checks do not stop
    // the test, so that line is reached.
    const DeviceCaps saved = GetDeviceCaps();
    DeviceCaps& live = GetDeviceCaps();
    live.shaderLevel = 30;
    live.hasRenderTextures = live.hasRenderTextureStencil = live.hasTwoSidedStencil = true;
    live.renderTargetFormatSupported[kRTFormatDepth] = true;
    FinishCaps(); // physical memory unknown (0) counts as enough
    EXPECT_TRUE(live.prePassCapable);
    // One missing feature is enough to withdraw the capability, and FinishCaps must recompute it,
    // not just set it.
    live.hasTwoSidedStencil = false;
    FinishCaps();
    EXPECT_FALSE(live.prePassCapable);
    GetDeviceCaps() = saved;
}
}

namespace gfxdevicebasetests
{
std::string g_Reloads;
void ReuploadTextures() { g_Reloads += "textures "; }
void ReloadShaders() { g_Reloads += "shaders "; }
void RecreateRenderTextures() { g_Reloads += "render-textures "; }

TEST(ReloadGraphicsResources, FlagsReachTheInstalledOwnersInOrder)
{
    g_Reloads.clear();
    GraphicsResourceReloadHooks hooks;
    hooks.reuploadAllTextures = &ReuploadTextures;
    hooks.reloadAllShaders = &ReloadShaders;
    hooks.recreateAllRenderTextures = &RecreateRenderTextures;
    SetGraphicsResourceReloadHooks(hooks);
    // Textures come first and render textures last, whatever order the hooks were set in.
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    EXPECT_EQ(g_Reloads, "textures shaders render-textures ");
    g_Reloads.clear();
    ReloadGraphicsResources(kReloadShaders);
    EXPECT_EQ(g_Reloads, "shaders ");
    // Default hooks uninstall the three owners. The text is not cleared, so an unchanged value
    // proves nothing ran.
    SetGraphicsResourceReloadHooks(GraphicsResourceReloadHooks());
    ReloadGraphicsResources(kReloadAllGraphicsResources); // nobody installed: nothing happens
    EXPECT_EQ(g_Reloads, "shaders ");
}
}
