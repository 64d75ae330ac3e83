/*
 * Checks the arithmetic that turns float rectangles into pixels, flips them for the back buffer
 * and sets up projection matrices and clip planes, against values worked out by hand. The device
 * tests configure a recording device, run one helper and read the state back from it.
 * GfxMatricesScope is tested by changing the matrices inside a block and comparing them after it
 * ends. One test also replaces the global screen height provider and has to reset it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/GfxMatricesScope.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace viewportutilitiestests
{
struct RoundCase
{
    Rectf rect;
    RectInt expected;
};

// Edges are rounded, not sizes: the size is the rounded far edge minus the rounded near edge, so
// neighbouring rectangles meet without a gap. For x = 0.4 and width 10.4 the far edge 10.8 becomes
// 11, giving width 11. Halves go up, so -3.5 becomes -3.
TEST(RoundRectToInt, RoundsHalfUpAndSharesEdges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RoundCase cases[] = {
        {Rectf(-0.5f, 0.4f, 10.2f, 9.7f), RectInt(0, 0, 10, 10)},
        {Rectf(0.5f, 0.0f, 1.0f, 1.0f), RectInt(1, 0, 1, 1)},
        {Rectf(-3.5f, 0.0f, 1.0f, 1.0f), RectInt(-3, 0, 3, 1)},
        {Rectf(0.4f, 0.4f, 10.4f, 10.4f), RectInt(0, 0, 11, 11)},
        // A far edge below zero counts as 0; NaN and huge values stay defined.
        {Rectf(-10.0f, 0.0f, 2.0f, 1.0f), RectInt(-10, 0, 10, 1)},
        {Rectf(nan, 1e30f, nan, 1e30f), RectInt(0, INT32_MAX, 0, 0)},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundRectToInt(c.rect), c.expected) << c.rect.x << " " << c.rect.width;
}

TEST(ClampRectToRect, KeepsTheIntersectionNeverNegative)
{
    Rectf rect(-5.0f, 10.0f, 20.0f, 100.0f);
    // Horizontally -5..15 is cut to 0..10, and vertically 10..110 is cut to 10..50, which leaves a
    // height of 40.
    ClampRectToRect(rect, Rectf(0.0f, 0.0f, 10.0f, 50.0f));
    EXPECT_EQ(rect, Rectf(0.0f, 10.0f, 10.0f, 40.0f));
    Rectf outside(20.0f, 0.0f, 5.0f, 5.0f);
    // The right edge is cut to 10 while x stays at 20. The difference of -10 is raised to a width
    // of 0.
    ClampRectToRect(outside, Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_EQ(outside, Rectf(20.0f, 0.0f, 0.0f, 5.0f));
}

TEST(SetViewportFromRect, RoundsTheSizeOnItsOwn)
{
    RecordingGfxDevice device;
    device.SetUsesBottomLeftWindowOrigin(true);
    // The width 10.4 is rounded by itself to 10, where RoundRectToInt would give 11 for the same
    // rectangle. Entries 2 and 3 of the viewport are width and height.
    SetViewportFromRect(device, Rectf(0.4f, 0.4f, 10.4f, 10.4f));
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 10);
    EXPECT_EQ(viewport[3], 10);
    // A negative width ends up as 0 and is not passed on to the device.
    SetViewportFromRect(device, Rectf(0.0f, 0.0f, -3.0f, 5.0f));
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 0);
}

TEST(FlipRectForBackBuffer, OnlyTopLeftDevicesDrawingToTheBackBufferFlip)
{
    RecordingGfxDevice gles;
    gles.SetRenderer(kGfxRendererOpenGLES20);
    gles.SetUsesBottomLeftWindowOrigin(true);
    RectInt rect(0, 0, 100, 50);
    FlipRectForBackBuffer(gles, rect);
    EXPECT_EQ(rect, RectInt(0, 0, 100, 50));

    RecordingGfxDevice metal;
    metal.SetRenderer(kGfxRendererMetal);
    metal.backBufferHeight = 200;
    // The new y is the back buffer height minus the old bottom edge: 200 - (0 + 50) = 150.
    FlipRectForBackBuffer(metal, rect);
    EXPECT_EQ(rect, RectInt(0, 150, 100, 50));

    RectInt intoTexture(0, 0, 100, 50);
    int texture = 0;
    // A non-null active render texture means drawing does not go to the back buffer, so the
    // rectangle must stay as it is. The test only needs an address that is not null.
    metal.SetActiveRenderTexture(&texture);
    FlipRectForBackBuffer(metal, intoTexture);
    EXPECT_EQ(intoTexture, RectInt(0, 0, 100, 50));
}

TEST(FlipRectForBackBuffer, OtherDevicesUseTheScreenHeightAndClampAtZero)
{
    // The provider is global, so it is reset at the end. With a height of 40 the edges 10 and 60
    // flip to 40 - 10 = 30 and 40 - 60 = -20.
    SetScreenHeightProvider([] { return 40; });
    RecordingGfxDevice device;
    device.SetRenderer(kGfxRendererOpenGLES20);
    RectInt rect(0, 10, 20, 50);
    FlipRectForBackBuffer(device, rect);
    // a = 30, b = -20: y clamps to 0 and the height runs up to a.
    EXPECT_EQ(rect, RectInt(0, 0, 20, 30));
    SetScreenHeightProvider(nullptr);
}

// Sixteen different values, so a swapped or skipped element shows up when matrices are compared.
Matrix4x4f Numbered(float start)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = start + float(i);
    return m;
}

TEST(GfxMatricesScope, RestoresTheThreeMatricesAndTheClipPlanes)
{
    RecordingGfxDevice device;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    Matrix4x4f world = Numbered(1.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    // The clip planes derive from the matrices on the device, so this has to follow the setters.
    // The plane at offset 4 is saved for comparison before the scope changes anything.
    SetDeviceClipPlanes(device);
    Vector4f nearPlane = device.GetBuiltinParamValues().GetVectorParam(kBuiltinVectorCameraWorldClipPlanes0 + 4);
    {
        // The block controls when the destructor restores the state. Inside it the projection,
        // view, world and clip planes are all replaced, so a value that was not restored would
        // differ below.
        GfxMatricesScope scope(device);
        LoadFullScreenOrtho(0, device, -1.0f, 100.0f);
        device.SetWorldMatrix(Numbered(100.0f));
        SetDeviceClipPlanes(device);
    }
    EXPECT_TRUE(device.GetProjectionMatrix().CompareApproximately(projection, 1e-9f));
    EXPECT_TRUE(device.GetViewMatrix().CompareApproximately(view, 1e-9f));
    EXPECT_TRUE(device.GetWorldMatrix().CompareApproximately(world, 1e-9f));
    Vector4f restored = device.GetBuiltinParamValues().GetVectorParam(kBuiltinVectorCameraWorldClipPlanes0 + 4);
    EXPECT_EQ(restored.x, nearPlane.x);
    EXPECT_EQ(restored.z, nearPlane.z);
    EXPECT_EQ(restored.w, nearPlane.w);
    // Projection first, then view, then world: setting the view resets the world on real devices.
    std::vector<std::string> names = device.CallNames();
    // An ASSERT, because names.end() - 3 is undefined for a vector with fewer than three entries.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"SetProjectionMatrix", "SetViewMatrix", "SetWorldMatrix"}));
}

TEST(ExtractProjectionPlanes, GivesUnitPlanesInFrustumOrder)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 10.0f);
    Plane planes[6];
    ExtractProjectionPlanes(ortho, planes);
    // Orthographic: the view looks down -z, so near is at z = -0.5 and far at z = -10.
    const Vector3f inside(0.0f, 0.0f, -5.0f);
    // The point lies inside the volume, so a positive distance to each of the six planes shows
    // that the normals face inward. Unit length makes the results true distances.
    for (const Plane& plane : planes)
    {
        EXPECT_NEAR(Magnitude(plane.normal), 1.0f, 1e-6f);
        EXPECT_GT(plane.GetDistanceToPoint(inside), 0.0f);
    }
    // Points lying on a face must have distance 0, which ties the indices to faces: 0 is left, 3
    // top, 4 near and 5 far.
    EXPECT_NEAR(planes[0].GetDistanceToPoint(Vector3f(-2.0f, 0.0f, -5.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[3].GetDistanceToPoint(Vector3f(0.0f, 1.0f, -5.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3f(0.0f, 0.0f, -0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3f(0.0f, 0.0f, -10.0f)), 0.0f, 1e-5f);
}

TEST(LoadFullScreenOrtho, ShiftsByHalfAPixelOnlyWhereTheDeviceNeedsIt)
{
    RecordingGfxDevice device;
    // The viewport has to be set first, since the size of half a pixel is taken from it.
    device.SetViewport(0, 0, 100, 50);
    LoadFullScreenOrtho(0, device, -1.0f, 100.0f);
    Matrix4x4f plain;
    plain.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    EXPECT_TRUE(device.GetProjectionMatrix().CompareApproximately(plain, 1e-9f));
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity(1e-9f));

    device.SetNeedsHalfTexelOffset(true);
    LoadFullScreenOrtho(0, device, -1.0f, 100.0f);
    Matrix4x4f shifted;
    // Half a pixel is 0.5 / 100 = 0.005 across and 0.5 / 50 = 0.01 down. The x range moves up and
    // the y range moves down, to 0.005..1.005 and -0.01..0.99.
    shifted.SetOrtho(0.005f, 1.005f, -0.01f, 0.99f, -1.0f, 100.0f);
    EXPECT_TRUE(device.GetProjectionMatrix().CompareApproximately(shifted, 1e-6f));
    // Passing 1 as the first argument gives the unshifted matrix even though the device still asks
    // for the offset.
    LoadFullScreenOrtho(1, device, -1.0f, 100.0f);
    EXPECT_TRUE(device.GetProjectionMatrix().CompareApproximately(plain, 1e-9f));
}
} // namespace viewportutilitiestests
