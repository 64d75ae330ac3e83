// Lights on the forward path: which lights a camera keeps and in what order,
// which of them reach an object, how an object's light set splits them into
// main, additive, vertex and SH lights, and the SH constants.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/ForwardLightSet.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/LightRegistry.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The smallest concrete renderer: it draws nothing and sits on layer 0, so a light reaches it when
// bit 0 of its mask is set. The type is a parameter because light collection treats sprites and
// meshes differently.
class LayerRenderer : public BaseRenderer
{
public:
    explicit LayerRenderer(int type = kRendererTypeMesh) : BaseRenderer(static_cast<RendererType>(type)) {}
    void Render(int, const VertexChannelBinding&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
};

// Any type but directional gets the point keyword. Refresh() runs once these fields are set; tests
// that later write renderMode, cullingMask or forward do not call it again.
Light MakeLight(int type, const Vector3f& position, float intensity = 1.0f, float range = 2.0f)
{
    Light light;
    light.type = type;
    light.position = position;
    light.intensity = intensity;
    light.range = range;
    light.keyword = type == kLightDirectional ? kLightKeywordDirectional : kLightKeywordPoint;
    light.Refresh();
    return light;
}

// An orthographic camera at the origin looking down -z over x, y in [-10, 10], near 0.3, far 100.
LightCullingView OrthographicView()
{
    LightCullingView view;
    view.position = Vector3f(0, 0, 0);
    view.viewDirection = Vector3f(0, 0, -1);
    view.nearClip = 0.3f;
    view.farClip = 100.0f;
    Matrix4x4f projection;
    projection.SetOrtho(-10, 10, -10, 10, 0.3f, 100.0f);
    // The camera sits at the origin and looks down -z, so its view transform is the identity and
    // the projection alone maps world to clip space.
    view.worldToClip = projection;
    // The planes are taken from worldToClip and so come out in world space; the matrix has to be
    // set first.
    ExtractProjectionPlanes(view.worldToClip, view.planes);
    return view;
}

// The matrix only translates, so the local box has the same half size as the world box and the
// inverse scale is 1. The entry keeps the renderer's address, so the renderer must outlive it.
CulledRendererEntry MakeEntry(BaseRenderer& renderer, const Vector3f& center, float extent = 0.5f)
{
    CulledRendererEntry entry;
    entry.worldMatrix.SetTranslate(center);
    entry.worldBounds = AABB(center, Vector3f(extent, extent, extent));
    entry.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(extent, extent, extent));
    entry.inverseScale = 1.0f;
    entry.renderer = &renderer;
    return entry;
}

TEST(ActiveLights, PointLightsJustOutsideTheViewFadeAndFartherOnesAreDropped)
{
    // Behind the near plane (z = -0.3) by 1.5 and 2 times the range of 2.
    Light near = MakeLight(kLightPoint, Vector3f(0, 0, 2.7f));
    // The near light is 3 units behind the plane, half a range past its reach, and fades to 0.5.
    // This one is 4 units behind, a full range past, where the same fade arrives at 0 and the
    // light is dropped.
    Light far = MakeLight(kLightPoint, Vector3f(0, 0, 3.7f));
    Light inside = MakeLight(kLightPoint, Vector3f(1, 0, -10));
    LightRegistry registry;
    registry.Add(near);
    registry.Add(far);
    registry.Add(inside);
    ActiveLightList list;
    CullActiveLights(registry, OrthographicView(), list);

    ASSERT_EQ(list.lights.size(), 2u);
    // The inside light was added last but comes first: on-screen lights precede offscreen ones.
    // The list refers to the lights by address, so they must outlive it.
    EXPECT_EQ(list.lights[0].light, &inside);
    EXPECT_TRUE(list.lights[0].onScreen);
    EXPECT_EQ(list.lights[0].fade, 1.0f);
    EXPECT_GT(list.lights[0].screenRect.width, 0.0f);
    EXPECT_EQ(list.lights[1].light, &near);
    EXPECT_TRUE(list.lights[1].isOffscreen);
    EXPECT_NEAR(list.lights[1].fade, 0.5f, 1e-5f);
    EXPECT_EQ(list.visiblePointCount, 1);
    EXPECT_EQ(list.offscreenPointCount, 1);
    EXPECT_EQ(list.OnScreenCount(), 1);
}

TEST(ActiveLights, MainLightIsTheFirstOfEquallyImportantDirectionalLights)
{
    Light first = MakeLight(kLightDirectional, Vector3f());
    Light second = MakeLight(kLightDirectional, Vector3f());
    Light dim = MakeLight(kLightPoint, Vector3f(0, 0, -5), 0.009f);
    LightRegistry registry;
    registry.Add(dim);
    registry.Add(second);
    registry.Add(first);
    // Removing and adding again moves this light to the end, so the order becomes dim, first,
    // second. With equal importance the earlier one has to win.
    registry.Remove(second);
    registry.Add(second);
    ActiveLightList list;
    CullActiveLights(registry, OrthographicView(), list);
    ASSERT_EQ(list.lights.size(), 2u) << "intensity 0.009 removes the point light";
    EXPECT_TRUE(list.hasMainLight);
    EXPECT_EQ(list.lights[0].light, &first);
    EXPECT_EQ(list.lights[1].light, &second);

    // Alone and never per pixel, a directional light is no main light but stays listed.
    LightRegistry single;
    first.renderMode = kLightRenderNotImportant;
    single.Add(first);
    // The list is reused; culling must replace the two lights it held, not add to them.
    CullActiveLights(single, OrthographicView(), list);
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_FALSE(list.hasMainLight);
}

TEST(ActiveLights, SpritesTakeEveryPointLightWhoseBoundsOverlapTheirs)
{
    // The light's sphere misses the box near its corner, the light's bounds overlap it.
    Light light = MakeLight(kLightPoint, Vector3f(0, 0, -5), 1.0f, 1.0f);
    LightRegistry registry;
    registry.Add(light);
    ActiveLightList list;
    CullActiveLights(registry, OrthographicView(), list);
    ASSERT_EQ(list.lights.size(), 1u);

    const struct
    {
        int type;
        size_t expected;
    } cases[] = {{kRendererTypeMesh, 0u}, {kRendererTypeSprite, 1u}};
    for (const auto& c : cases)
    {
        LayerRenderer renderer(c.type);
        // The box spans 0.8 to 1.0 in x and y and -4.2 to -4.0 in z. Its nearest corner is 0.8
        // from the light on each axis, about 1.39 in all and beyond the range of 1, while the
        // light's bounds reach 1.0 in x and y and -4 in z.
        const CulledRendererEntry entry = MakeEntry(renderer, Vector3f(0.9f, 0.9f, -4.1f), 0.1f);
        ObjectLightQuery query;
        query.rendererType = c.type;
        std::vector<int32_t> indices;
        CollectObjectLights(list, entry, query, indices);
        EXPECT_EQ(indices.size(), c.expected) << "renderer type " << c.type;
    }

    // A layer outside the light's mask gets nothing.
    light.cullingMask = 2;
    CullActiveLights(registry, OrthographicView(), list);
    LayerRenderer sprite(kRendererTypeSprite);
    std::vector<int32_t> indices;
    // The box is centred on the light, so distance cannot be what empties the result.
    CollectObjectLights(list, MakeEntry(sprite, Vector3f(0, 0, -5)), ObjectLightQuery{1, kRendererTypeSprite}, indices);
    EXPECT_TRUE(indices.empty());
}

// Builds the active list by hand instead of culling, so the indices follow the order of the given
// intensities. The request points into the fixture's entry and index vector, so UsePointLights
// must run again whenever the set of lights changes.
class LightSetTest : public ::testing::Test
{
protected:
    // Active lights of the given point lights, all listed for one entry at the origin.
    void UsePointLights(const std::vector<float>& intensities)
    {
        m_Lights.clear();
        // The active lights point into this vector; without the reserve, a push_back could
        // reallocate it and leave the earlier pointers dangling.
        m_Lights.reserve(intensities.size());
        lights.lights.clear();
        indices.clear();
        for (float intensity : intensities)
        {
            m_Lights.push_back(MakeLight(kLightPoint, Vector3f(0, 0, 0), intensity, 5.0f));
            ActiveLight active;
            active.light = &m_Lights.back();
            active.onScreen = true;
            active.type = kLightPoint;
            active.cullingMask = 0xFFFFFFFFu;
            indices.push_back(static_cast<int32_t>(lights.lights.size()));
            lights.lights.push_back(active);
        }
        // Taken after the loop, since growing the vector may move its storage.
        request.lightIndices = indices.data();
        request.lightCount = static_cast<int>(indices.size());
    }
    void SetUp() override
    {
        entry = MakeEntry(renderer, Vector3f(0, 0, 0));
        request.entry = &entry;
        request.ambient = ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f);
    }

    LayerRenderer renderer;
    CulledRendererEntry entry;
    ActiveLightList lights;
    std::vector<int32_t> indices;
    ForwardLightSetRequest request;
    ForwardLightSet set;

private:
    std::vector<Light> m_Lights;
};

TEST_F(LightSetTest, TwoPixelLightsOfThreeFadeTheSecondIntoTheVertexLights)
{
    UsePointLights({6, 10, 2});
    request.pixelLightCount = 2;
    BuildForwardLightSet(lights, request, set);
    ASSERT_EQ(set.additiveCount, 2);
    // Pixel lights are ordered by brightness, so 10 comes before 6 although it was listed second.
    EXPECT_EQ(set.lights[0], &lights.lights[1]);
    EXPECT_EQ(set.lights[1], &lights.lights[0]);
    // The value matches (6 - 2) / (10 - 2 + 0.001): the last pixel light measured against the
    // brightest light left over. Were the 2 to rise to 6, the fade would reach 0, so the two can
    // swap places without a visible jump.
    EXPECT_NEAR(set.additiveFade, 4.0f / 8.001f, 1e-5f);
    ASSERT_EQ(set.vertexCount, 2);
    EXPECT_EQ(set.GetVertexLights()[0], &lights.lights[0]) << "the faded additive light also lights per vertex";
    EXPECT_EQ(set.GetVertexLights()[1], &lights.lights[2]);
    EXPECT_EQ(set.mainLight, nullptr);
}

TEST_F(LightSetTest, RenderModesOverrideThePixelLightCount)
{
    UsePointLights({1, 1});
    // The active light holds a pointer to const, but the Light in the fixture's vector is not
    // const, so writing through the cast is well defined. The new mode counts at the next build,
    // with no new active list.
    const_cast<Light*>(lights.lights[0].light)->renderMode = kLightRenderImportant;
    const_cast<Light*>(lights.lights[1].light)->renderMode = kLightRenderNotImportant;
    request.pixelLightCount = 0;
    BuildForwardLightSet(lights, request, set);
    EXPECT_EQ(set.additiveCount, 1) << "an important light is always additive";
    EXPECT_EQ(set.lights[0], &lights.lights[0]);
    // There is room for both lights now, yet the second still ends up as a vertex light.
    request.pixelLightCount = 4;
    BuildForwardLightSet(lights, request, set);
    EXPECT_EQ(set.additiveCount, 1) << "a not-important light never is";
    EXPECT_EQ(set.vertexCount, 1);
}

TEST_F(LightSetTest, AmbientOnlyForLightmappedObjectsAndTheFifthLightGoesIntoTheSH)
{
    UsePointLights({1, 1, 1, 1, 1});
    // With no pixel lights, four of the five equal lights fill the vertex slots and one is left
    // over.
    request.pixelLightCount = 0;
    request.lightmapped = true;
    BuildForwardLightSet(lights, request, set);
    EXPECT_EQ(set.vertexCount, 0);
    // The first index is the coefficient, the second the colour channel. Ambient green 0.4 is
    // stored times 2 sqrt(pi), about 1.418, and the higher coefficients stay zero because ambient
    // has no direction.
    EXPECT_FLOAT_EQ(set.sh[0][1], 0.4f * 3.5449078f);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(set.sh[i][0], 0.0f) << i;

    request.lightmapped = false;
    BuildForwardLightSet(lights, request, set);
    EXPECT_EQ(set.vertexCount, 4);
    EXPECT_GT(set.sh[0][1], 0.4f * 3.5449078f) << "the fifth light adds to the SH";
}

TEST_F(LightSetTest, WithoutLightsTheSHConstantsCarryTheAmbient)
{
    UsePointLights({});
    BuildForwardLightSet(lights, request, set);
    RecordingGfxDevice device;
    // The constants go to the recording device and are read back by name, so the test covers the
    // packing as well as the values.
    SetSHConstants(device, set.sh);
    auto vector = [&device](const char* name) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
        return device.GetBuiltinParamValues().GetVectorParam(index);
    };
    // a0 L0 = (1 / 2 sqrt(pi)) (ambient 2 sqrt(pi)): the ambient itself.
    EXPECT_NEAR(vector("zelvo_SHAr").w, 0.2f, 1e-6f);
    EXPECT_NEAR(vector("zelvo_SHAg").w, 0.4f, 1e-6f);
    EXPECT_NEAR(vector("zelvo_SHAb").w, 0.6f, 1e-6f);
    EXPECT_EQ(vector("zelvo_SHAr").x, 0.0f);
    EXPECT_EQ(vector("zelvo_SHBg").z, 0.0f);
    const Vector4f shc = vector("zelvo_SHC");
    EXPECT_EQ(shc.x, 0.0f);
    EXPECT_EQ(shc.w, 1.0f);
}

TEST_F(LightSetTest, ADirectionalLightInTheSHPointsTheLinearBandAtIt)
{
    Light sun = MakeLight(kLightDirectional, Vector3f());
    sun.forward = Vector3f(0, -1, 0);  // shining down: the light comes from +y
    // AddLightToSH gets a copy, so the fixture's entry stays as SetUp made it.
    CulledRendererEntry copy = entry;
    // The call adds to what the array holds, so it must start at zero for the exact values below.
    float sh[9][3] = {};
    AddLightToSH(copy, sun, sh, 1.0f);
    // Coefficient 1 is -0.4886 y: negative for light from above; 3 (x) stays 0.
    EXPECT_NEAR(sh[1][0], -2.0f * 2.956793f * 0.48860252f, 1e-4f);
    EXPECT_NEAR(sh[3][0], 0.0f, 1e-6f);
    EXPECT_NEAR(sh[0][2], 2.0f * 2.956793f * 0.2820948f, 1e-4f);
}
}  // namespace
