// The light pre-pass on a recording device: the layer stencil map, the volume
// mesh each light kind is drawn with, the order of the base, lighting, final
// and forward passes with their targets and stencil states, and the lights'
// order and stencil masks in the lighting pass.

#include <algorithm>
#include <cmath>

#include "Runtime/Batching/BatchInstance.h"
#include "Runtime/Batching/RendererBatchFunctions.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/LightPrepassLighting.h"
#include "Runtime/RenderLoop/LightPrepassRenderLoop.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/Tests/DepthTextureTestFixture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/VertexData/VertexFormat.h"

using namespace renderlooptest;

namespace
{
// Fixture for the tests below. It adds the two hidden shaders the pre-pass looks up and marks the
// device as able to run it, on top of the camera, cull output, draw log and recording device that
// the base fixture supplies. Tests either run one stage through LightBuffer or RenderLightPrepass,
// or go through RenderCamera for the complete frame.
class LightPrepassTest : public DepthTextureTest
{
protected:
    void SetUp() override
    {
        DepthTextureTest::SetUp();
        // A fatal assertion or skip in the base SetUp only returns from that function, so it has
        // to be asked for here before more is built on a half-made fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        AddShader(kPrepassLightingShaderText, "Hidden/Internal-PrePassLighting");
        AddShader(kCombineDepthNormalsShaderText, "Hidden/Internal-CombineDepthNormals");
        GetDeviceCaps().prePassCapable = true;
    }
    void TearDown() override
    {
        // The switch is global state that outlives a test. It goes back on here whichever way the
        // test ended, before the base fixture is torn down.
        Tintforge::SetPassStencilSwitch(true);
        DepthTextureTest::TearDown();
    }

    // As the loop does around the lighting pass: the stencil states it sets stay in force.
    RenderTexture* LightBuffer(const PrepassLightingInput& input, const ActiveLightList* lights,
                               RenderTexture** mainShadow = nullptr)
    {
        // With the switch off, shader passes leave the stencil alone, so the states recorded by
        // the device are the ones the lighting code chose for each light.
        Tintforge::SetPassStencilSwitch(false);
        RenderTexture* buffer = RenderLightBuffer(input, lights, mainShadow);
        Tintforge::SetPassStencilSwitch(true);
        // The light buffer may still be the active target. It is unbound first because the caller
        // owns the returned texture and hands it back to the pool.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return buffer;
    }

    // A stencil state applied on the device: its description and reference.
    struct AppliedStencil
    {
        GfxStencilState state;
        int reference;
    };
    // Replays the recorded calls in order and pairs each call of the given name with the stencil
    // state in force at that moment. A state followed by two such calls therefore appears twice,
    // and a call made before the first SetStencilState gives no entry. The result is one element
    // per matching call, in call order, which is what lets the tests index it by light.
    std::vector<AppliedStencil> StencilsBefore(const std::string& callName) const
    {
        std::vector<AppliedStencil> out;
        const DeviceStencilState* last = nullptr;
        int reference = 0;
        for (const auto& call : chunks.calls)
        {
            if (call.name == "SetStencilState")
            {
                last = static_cast<const DeviceStencilState*>(call.pointers[0]);
                reference = call.ints[0];
            }
            else if (call.name == callName && last != nullptr)
                out.push_back(AppliedStencil{last->sourceState, reference});
        }
        return out;
    }

    // Gives null both when the property has no texture environment and when nothing is attached to
    // it. Callers that need a render texture use dynamic_cast, which turns a null or a texture of
    // another kind into null as well.
    static Tintforge::TexEnvTexture* GlobalTexture(const char* name)
    {
        const Tintforge::TexEnv* env = Tintforge::GetGlobalProperties().GetTexEnv(Tintforge::GetPropertyID(name));
        return env != nullptr ? env->GetAttachedTexture() : nullptr;
    }

    // A material drawn by the pre-pass: red 0.2 in the base pass, 0.3 in the final pass.
    Material* MakePrepassMaterial()
    {
        return MakeMaterialWithPasses(
            2000, " Pass { Tags { \"LightMode\" = \"PrePassBase\" } Lighting Off Color (0.2, 0, 0, 1) }"
                  " Pass { Tags { \"LightMode\" = \"PrePassFinal\" } Lighting Off Color (0.3, 0, 0, 1) }");
    }

    // The camera culled on the light pre-pass path, its parameters on the test's output.
    void CullOnThePrepassPath()
    {
        camera->SetRenderingPath(kRenderPathPrePass);
        CameraCullOutput culled;
        camera->Cull(culled);
        // A fatal assertion leaves only this helper, not the test that called it, so callers check
        // HasFatalFailure() afterwards and return themselves.
        ASSERT_EQ(culled.sceneCullParameters.renderingPath, kRenderPathPrePass);
        output.sceneCullParameters = culled.sceneCullParameters;
    }

    // The whole pre-pass without lights into the back buffer, recorded afresh; its textures go back.
    void RecordPrepassWithoutLights(const RenderView& view)
    {
        // Only the device calls are cleared here. The draw log keeps growing, so a test that
        // counts draws clears it before calling.
        chunks.calls.clear();
        std::vector<RenderItem> opaque, transparent, leftovers;
        BuildRenderItems(view, output, opaque, transparent);
        LightPrepassOutput result;
        // The null light list takes the path with no lights. The leftovers are collected but not
        // drawn, so the draws recorded are those of the pre-pass alone.
        RenderLightPrepass(*camera, nullptr, view, opaque, leftovers, nullptr, result);
        // The targets are unbound before their textures return to the pool, so that no released
        // texture stays active into the next recording.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        ReleaseLightPrepassTextures(result);
    }

    // Keeps a pointer to the map, so the map must outlive the input. The remaining fields stay at
    // their defaults, which leaves shadows out; ShadowInput adds those.
    PrepassLightingInput LightingInput(const LayerStencilMap& layers)
    {
        PrepassLightingInput input;
        input.camera = camera;
        input.layers = &layers;
        return input;
    }
};

TEST_F(LightPrepassTest, ExcludedLayersGetTheStencilBitsFromThreeDown)
{
    struct Case
    {
        std::vector<uint32_t> masks;
        uint32_t excluded;
    };
    // The excluded mask is the union of the layers missing from the light masks, with a mask of 0
    // adding nothing. In the last case layer 4 is missing from the first mask and layer 9 from the
    // second, so both bits are set even though each layer is lit by the other light.
    const Case cases[] = {
        {{}, 0u},
        {{0u}, 0u},  // a mask of 0 lights every layer
        {{0xFFFFFFFFu, 0u}, 0u},
        {{~(1u << 4)}, 1u << 4},
        {{~(1u << 4), ~(1u << 9), 0u}, (1u << 4) | (1u << 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExcludedLayerMask(c.masks.data(), static_cast<int>(c.masks.size())), c.excluded);

    LayerStencilMap map;
    // One more layer than there are bits. Going up through the layers, 2, 5, 8 and 20 take bits 3,
    // 2, 1 and 0, and layer 31 gets -1, as does a layer that was not excluded at all. Bits 4 and
    // up stay free for the light volume mark (0x10) and the object marks (64 and 128).
    const uint32_t five = (1u << 2) | (1u << 5) | (1u << 8) | (1u << 20) | (1u << 31);
    BuildLayerStencilMap(map, five);
    EXPECT_EQ(map.count, 5);
    EXPECT_EQ(map.bits[2], 3);
    EXPECT_EQ(map.bits[5], 2);
    EXPECT_EQ(map.bits[8], 1);
    EXPECT_EQ(map.bits[20], 0);
    EXPECT_EQ(map.bits[31], -1) << "a fifth excluded layer has no bit";
    EXPECT_EQ(map.bits[0], -1);
}

TEST_F(LightPrepassTest, EachLightKindChoosesItsVolume)
{
    Light light;
    ActiveLight active;
    active.light = &light;
    struct Case
    {
        int type;
        float height;
        bool crossesBoth;
        const char* mesh;
    };
    // The height of the screen rectangle picks the level of detail for a point light, and the
    // limit itself belongs to the coarser mesh: 0.3 gives the icosphere, 0.25 already the
    // icosahedron. A volume that crosses both the near and the far plane has no usable mesh, and
    // directional and area lights have none to begin with.
    const Case cases[] = {
        {kLightPoint, 0.3f, false, "icosphere.fbx"},
        {kLightPoint, 0.25f, false, "icosahedron.fbx"},
        {kLightPoint, 0.1f, false, "icosahedron.fbx"},
        {kLightSpot, 0.9f, false, "pyramid.fbx"},
        {kLightPoint, 1.0f, true, nullptr},
        {kLightSpot, 1.0f, true, nullptr},
        {kLightDirectional, 1.0f, false, nullptr},
        {kLightArea, 0.1f, false, nullptr},
    };
    for (const Case& c : cases)
    {
        light.type = c.type;
        active.screenRect = Rectf(0.1f, 0.1f, 0.2f, c.height);
        // Both flags move together here, so the table covers a light crossing both planes or
        // neither, not one crossing a single plane.
        active.intersectsNear = active.intersectsFar = c.crossesBoth;
        const char* mesh = GetLightVolumeMeshName(active);
        // A null name means that a screen quad is drawn. It is replaced by a word first because
        // building a std::string from a null pointer is undefined.
        EXPECT_EQ(std::string(mesh != nullptr ? mesh : "quad"), std::string(c.mesh != nullptr ? c.mesh : "quad"))
            << "type " << c.type << " height " << c.height;
    }
}

TEST_F(LightPrepassTest, VolumeMeshesFeedPositionsAndOnMetalAlsoNormalsAtInputThree)
{
    for (const int renderer : {int(kGfxRendererOpenGLES20), int(kGfxRendererOpenGLES30), int(kGfxRendererMetal)})
    {
        // The renderer is switched on the device and read back from it, so the binding is built
        // from the same value the render loop would see.
        chunks.SetRenderer(renderer);
        const VertexChannelBinding channels = GetLightVolumeChannels(GetGfxDevice()->GetRenderer());
        EXPECT_EQ(channels.GetSourceMask() & kPositionChannelMask, kPositionChannelMask) << renderer;
        const bool metal = renderer == kGfxRendererMetal;
        // The whole mask is compared, not just the position bit, so a channel added by mistake on
        // the OpenGL ES renderers fails too.
        EXPECT_EQ(channels.GetSourceMask(), metal ? kPositionChannelMask | kNormalChannelMask : kPositionChannelMask)
            << renderer;
        // Input 3 is the slot the normals must arrive at on Metal; -1 says that no channel feeds
        // the input.
        EXPECT_EQ(channels.GetChannelOfInput(3), metal ? int(kVertexChannelNormal) : -1) << renderer;
    }
}

TEST_F(LightPrepassTest, PathTwoDrawsBaseLightingFinalThenTheLeftoversAndTransparentsForward)
{
    Material* prepass = MakeMaterialWithPasses(
        2000, " Pass { Tags { \"LightMode\" = \"PrePassBase\" } Lighting Off Color (0.2, 0, 0, 1) }"
              " Pass { Tags { \"LightMode\" = \"PrePassFinal\" } Lighting Off Color (0.3, 0, 0, 1) }");
    Material* forwardOnly =
        MakeMaterialWithPasses(2000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) }");
    Material* transparent =
        MakeMaterialWithPasses(3000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.4, 0, 0, 1) }");
    TestRenderer lit(1, draws), leftover(2, draws), glass(3, draws);
    lit.materials = {prepass->GetInstanceID()};
    leftover.materials = {forwardOnly->GetInstanceID()};
    glass.materials = {transparent->GetInstanceID()};
    CullOnThePrepassPath();
    if (HasFatalFailure())
        return;
    // The entries go in nearest first and the transparent one before the others. The expected
    // order, pre-pass object, leftover, then transparent, is therefore the work of the passes and
    // not of the order of entry or the distance.
    AddEntry(glass, Vector3f(0, 0, 2));
    AddEntry(leftover, Vector3f(0, 0, 3));
    AddEntry(lit, Vector3f(0, 0, 4));

    RenderCamera(*camera, output, 0);

    ASSERT_EQ(draws.size(), 4u);
    // Each row is a renderer and the red its pass writes. Red tells the two pre-pass draws of
    // renderer 1 apart: 0.2 is the base pass and 0.3 the final one.
    const float expected[4][2] = {{1, 0.2f}, {1, 0.3f}, {2, 0.1f}, {3, 0.4f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(draws[i].renderer, int(expected[i][0])) << i;
        EXPECT_NEAR(draws[i].passRed, expected[i][1], 1e-5f) << i;
    }
    // The base pass marks every pixel it draws as a pre-pass object taking real-time light (128 | 64),
    // never writing the light-volume bit.
    const std::vector<AppliedStencil> stencils = StencilsBefore("SetColor");
    // Calling front() on an empty vector is undefined, so the test stops here if no state was
    // recorded before a draw colour.
    ASSERT_FALSE(stencils.empty());
    EXPECT_EQ(stencils.front().reference, 192);
    EXPECT_EQ(stencils.front().state.writeMask, 0xEF);
    EXPECT_EQ(stencils.front().state.stencilPassOpFront, kStencilOpReplace);
    EXPECT_EQ(stencils.front().state.stencilFuncFront, kFuncAlways);
    EXPECT_TRUE(Tintforge::GetPassStencilSwitch()) << "passes set their own stencil again afterwards";

    // Without lights the final pass reads a 16 x 16 buffer cleared to white; normals were cleared to 0.
    const auto clears = chunks.CallsNamed("Clear");
    bool normalsCleared = false, emptyBufferCleared = false;
    for (const auto& clear : clears)
    {
        // The flags are compared for equality, so the clear of everything for the normals target
        // and the colour-only clear for the light buffer cannot be taken for each other.
        normalsCleared |= clear.ints[0] == kClearAll && clear.color == ColorRGBA(0, 0, 0, 0);
        emptyBufferCleared |= clear.ints[0] == kClearColor && clear.color == ColorRGBA(1, 1, 1, 1);
    }
    EXPECT_TRUE(normalsCleared);
    EXPECT_TRUE(emptyBufferCleared);
    // The keyword is global. This camera is not HDR, so it has to be off after the frame.
    EXPECT_FALSE(GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON")));
    const auto* lightBuffer = dynamic_cast<RenderTexture*>(GlobalTexture("_LightBuffer"));
    ASSERT_NE(lightBuffer, nullptr);
    EXPECT_EQ(lightBuffer->GetDataWidth(), 16);
    EXPECT_EQ(lightBuffer->GetDataHeight(), 16);
}

TEST_F(LightPrepassTest, TheMainDirectionalLightComesLastAndBakedLightsReadTheirStencilBit)
{
    LayerStencilMap layers;
    // No layer is excluded, so no layer bits enter the masks and the values expected below consist
    // of the object bits alone.
    BuildLayerStencilMap(layers, 0);
    Light sun, baked;
    sun.type = kLightDirectional;
    sun.keyword = kLightKeywordDirectional;
    baked.type = kLightPoint;
    baked.actuallyLightmapped = true;
    baked.lightmappingMode = 1;  // automatic
    ActiveLightList list;
    list.hasMainLight = true;
    ActiveLight main;
    main.light = &sun;
    main.onScreen = true;
    main.cullingMask = 0xFFFFFFFFu;
    main.screenRect = Rectf(0, 0, 1, 1);
    // The main light is the first entry of the list, and hasMainLight says that this entry is one.
    // The point light added after it must still be drawn before it.
    list.lights.push_back(main);
    ActiveLight point = main;
    point.light = &baked;
    point.intersectsNear = point.intersectsFar = true;  // drawn as a screen quad
    list.lights.push_back(point);

    RenderTexture* buffer = LightBuffer(LightingInput(layers), &list);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetDataWidth(), 100) << "the camera's size once a light is drawn";
    const std::vector<AppliedStencil> quads = StencilsBefore("ImmediateBegin");
    // Both lights are drawn as screen quads through the immediate calls, so there is one entry per
    // light, in drawing order.
    ASSERT_EQ(quads.size(), 2u);
    // The baked automatic light without dual lightmaps: only pixels carrying bit 6 (and 7).
    EXPECT_EQ(quads[0].reference, 128 + 64);
    // With this read mask the comparison sees both object bits. A pixel holding 192 equals the
    // reference 192 and is lit, while one holding 128 lacks bit 6 and is skipped.
    EXPECT_EQ(quads[0].state.readMask, 0xC0);
    EXPECT_EQ(quads[0].state.stencilFuncFront, kFuncEqual);
    // The main light last, on every pre-pass pixel.
    EXPECT_EQ(quads[1].reference, 128);
    // Only bit 7 is compared, so pixels holding 128 and pixels holding 192 both pass: 192 & 0x80
    // is 128.
    EXPECT_EQ(quads[1].state.readMask, 0x80);
    const auto clears = chunks.CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    // Colour only. The lights test the stencil values that the base pass left behind, and clearing
    // those along with the colour would leave nothing to match.
    EXPECT_EQ(clears[0].ints[0], kClearColor);
    EXPECT_EQ(clears[0].color, ColorRGBA(1, 1, 1, 1));
    GetTemporaryRenderTexturePool()->Release(buffer);
}

TEST_F(LightPrepassTest, ALightInsideTheViewMarksItsVolumeSkippingLayersItExcludes)
{
    LayerStencilMap layers;
    BuildLayerStencilMap(layers, 1u << 6);
    Light lamp;
    lamp.type = kLightPoint;
    // The lamp lights every layer but 6. That is the one layer in the map, so it receives the
    // first bit handed out, bit 3.
    lamp.cullingMask = ~(1u << 6);
    ActiveLightList list;
    ActiveLight point;
    point.light = &lamp;
    point.onScreen = true;
    point.cullingMask = lamp.cullingMask;
    // A small rectangle, with the plane flags left at their defaults, makes this a light drawn
    // with its volume mesh instead of a screen quad, which is what brings in the separate marking
    // step.
    point.screenRect = Rectf(0.4f, 0.4f, 0.1f, 0.1f);
    list.lights.push_back(point);

    RenderTexture* buffer = LightBuffer(LightingInput(layers), &list);
    ASSERT_NE(buffer, nullptr);
    std::vector<AppliedStencil> applied;
    // Every state set is collected here, not just those in force at a certain call as
    // StencilsBefore does, so a superfluous state change breaks the count below.
    for (const auto& call : chunks.CallsNamed("SetStencilState"))
        applied.push_back(AppliedStencil{static_cast<const DeviceStencilState*>(call.pointers[0])->sourceState,
                                         call.ints[0]});
    // Marking, lighting, then the disabled state after the lights.
    ASSERT_EQ(applied.size(), 3u);
    const int layerBit = 1 << 3;
    // The marking step may change only the light-volume bit. Inverting on a depth failure under
    // this mask turns 0xC0 into 0xD0, and a second failure at the same pixel turns it back,
    // leaving the object and layer bits as they were.
    EXPECT_EQ(applied[0].state.writeMask, 0x10);
    EXPECT_EQ(applied[0].state.stencilFuncFront, kFuncNotEqual);
    EXPECT_EQ(applied[0].state.stencilZFailOpFront, kStencilOpInvert);
    // The reference holds the excluded layer's bit beside the object bits: 8 | 0xC0 is 200.
    // Together with the not-equal test it keeps pixels of layer 6 from being marked.
    EXPECT_EQ(applied[0].reference, layerBit | 0xC0);
    // The layer bit is in the read mask but not in the reference. The mask is 0x98 and the
    // reference 0x90, so a marked pixel 0xD0 gives 0x90 and matches, while a pixel of layer 6 at
    // 0xC8 gives 0x88 and does not.
    EXPECT_EQ(applied[1].state.readMask, 0x80 | layerBit | 0x10);
    EXPECT_EQ(applied[1].state.writeMask, 0x10);
    // Zeroing under the write mask 0x10 removes the mark as the pixel is lit, 0xD0 becoming 0xC0,
    // so the next light's volume starts from a clear bit.
    EXPECT_EQ(applied[1].state.stencilPassOpFront, kStencilOpZero);
    EXPECT_EQ(applied[1].reference, 128 | 0x10);
    // Later drawing would otherwise inherit the last light's stencil test.
    EXPECT_EQ(applied[2].state.stencilEnable, 0);
    GetTemporaryRenderTexturePool()->Release(buffer);
}

TEST_F(LightPrepassTest, WithoutLightsAnHDRCameraReadsABlackEmptyBuffer)
{
    LayerStencilMap layers;
    BuildLayerStencilMap(layers, 0);
    PrepassLightingInput input = LightingInput(layers);
    input.hdr = true;
    // A null list is passed instead of an empty one. The buffer keeps the small size it also has
    // without HDR; what changes is the colour it is cleared to.
    RenderTexture* buffer = LightBuffer(input, nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetDataWidth(), 16);
    const auto clears = chunks.CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].color, ColorRGBA(0, 0, 0, 0));
    GetTemporaryRenderTexturePool()->Release(buffer);
}
}  // namespace

namespace
{
TEST_F(LightPrepassTest, OpenGLES2DrawsTheBasePassAgainIntoADepthTextureTheLightsRead)
{
    Material* prepass = MakeMaterialWithPasses(
        2000, " Pass { Tags { \"LightMode\" = \"PrePassBase\" } Lighting Off Color (0.2, 0, 0, 1) }"
              " Pass { Tags { \"LightMode\" = \"PrePassFinal\" } Lighting Off Color (0.3, 0, 0, 1) }");
    TestRenderer lit(1, draws);
    lit.materials = {prepass->GetInstanceID()};
    AddEntry(lit, Vector3f(0, 0, 4));
    std::vector<RenderItem> opaque, transparent, leftovers;
    const RenderView view = GetRenderView(*camera);
    BuildRenderItems(view, output, opaque, transparent);
    // The items are built before the switch, so the change of renderer affects only how the
    // pre-pass draws them.
    chunks.SetRenderer(kGfxRendererOpenGLES20);

    LightPrepassOutput result;
    RenderLightPrepass(*camera, nullptr, view, opaque, leftovers, nullptr, result);

    EXPECT_TRUE(leftovers.empty());
    // On this renderer the objects go through the base pass twice, the second time to fill a depth
    // texture. The reds 0.2, 0.2 and 0.3 show that the repeat comes before the final pass.
    ASSERT_EQ(draws.size(), 3u) << "base, base again into the depth texture, final";
    EXPECT_NEAR(draws[0].passRed, 0.2f, 1e-5f);
    EXPECT_NEAR(draws[1].passRed, 0.2f, 1e-5f);
    EXPECT_NEAR(draws[2].passRed, 0.3f, 1e-5f);
    ASSERT_NE(result.depth, nullptr);
    EXPECT_EQ(result.depth->GetColorFormat(), kRTFormatDepth);
    // The three globals must name the very textures handed back in the result, since shaders read
    // them by name while the caller releases them through the result.
    EXPECT_EQ(GlobalTexture("_CameraDepthTexture"), result.depth);
    EXPECT_EQ(GlobalTexture("_CameraNormalsTexture"), result.normals);
    EXPECT_EQ(GlobalTexture("_LightBuffer"), result.lightBuffer);
    // The object's bounds are a shadow receiver's (in range, receiving shadows by default).
    EXPECT_TRUE(result.hasReceivers);
    EXPECT_EQ(result.receiverBounds.center, Vector3f(0, 0, 4));
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    ReleaseLightPrepassTextures(result);
    // Releasing also clears the pointer, so the result cannot be used to reach a texture the pool
    // may already have given to someone else.
    EXPECT_EQ(result.depth, nullptr);
}
}  // namespace

namespace
{
TEST_F(LightPrepassTest, AnObjectsOwnValuesEndWithItsDrawsOnEitherDevice)
{
    TestRenderer lit(1, draws);
    lit.materials = {MakePrepassMaterial()->GetInstanceID()};
    // Declared after the renderer, the block is destroyed before it. That is why the renderer is
    // detached from it at the end of the test.
    CustomPropertyBlock block;
    block.AddFloat(Tintforge::GetPropertyID("_Cutoff"), 0.5f);
    lit.SetCustomProperties(&block);
    lit.UpdateCustomPropertiesHash();
    AddEntry(lit, Vector3f(0, 0, 4));
    const RenderView view = GetRenderView(*camera);
    // OpenGL ES 2.0 draws the objects a third time, into a depth texture of their own.
    for (const GfxDeviceRenderer renderer : {kGfxRendererUnknown, kGfxRendererOpenGLES20})
    {
        chunks.SetRenderer(renderer);
        draws.clear();
        RecordPrepassWithoutLights(view);
        EXPECT_EQ(draws.size(), renderer == kGfxRendererOpenGLES20 ? 3u : 2u);
        // Overrides still set on the device after the last draw would carry over to the next
        // object drawn, one that may have no block of its own. The extra depth draws on OpenGL ES
        // 2.0 have to clean up in the same way.
        EXPECT_FALSE(chunks.HasMaterialPropertyOverrides()) << "renderer " << renderer;
    }
    lit.SetCustomProperties(nullptr);
}

TEST_F(LightPrepassTest, StaticallyBatchedBlocksOfEqualValuesUnderOtherNamesSetThePassUpAgain)
{
    TestRenderer tinted(1, draws), other(2, draws);
    // Sharing one static batch means the batch ID does not tell the two objects apart. Their
    // blocks hold equal values under different property names, so comparing values alone would
    // wrongly let the second object reuse the first one's pass.
    tinted.staticBatchID = other.staticBatchID = 5;
    CustomPropertyBlock tintedBlock, otherBlock;
    AddRenderersWithEqualValueBlocks("Tags { \"LightMode\" = \"PrePassBase\" }", tinted, other, tintedBlock,
                                     otherBlock);
    RecordPrepassWithoutLights(GetRenderView(*camera));
    EndEqualValueBlocks(tinted, other);
}

TEST_F(LightPrepassTest, ACameraThatClearsNothingKeepsDepthAndStencilFromBefore)
{
    TestRenderer lit(1, draws);
    lit.materials = {MakePrepassMaterial()->GetInstanceID()};
    AddEntry(lit, Vector3f(0, 0, 4));
    const RenderView view = GetRenderView(*camera);
    for (const uint32_t clearFlags : {uint32_t(Camera::kClearNothing), uint32_t(Camera::kClearSolidColor)})
    {
        // The view was made before the loop and stays the same; the pre-pass takes the clear flags
        // from the camera at the time it runs.
        camera->SetClearFlags(clearFlags);
        RecordPrepassWithoutLights(view);
        int depthClears = 0;
        // A clear counts when it touches depth or stencil, whatever else it clears. Colour-only
        // clears, such as the light buffer's, do not count, so a camera that clears nothing must
        // reach 0 although its colour targets are still cleared.
        for (const auto& clear : chunks.CallsNamed("Clear"))
            depthClears += (clear.ints[0] & (kClearDepth | kClearStencil)) != 0;
        EXPECT_EQ(depthClears, clearFlags == Camera::kClearNothing ? 0 : 1) << "clear flags " << clearFlags;
    }
}

TEST_F(LightPrepassTest, TheBasePassSortsBySortingLayerAndOrderFirstThenNearFirst)
{
    // Renderer 2 is culled second, so only a key of the sort can draw it first.
    struct Setup
    {
        int16_t layer, order;
        float z;
        uint16_t distanceSortValue;
    };
    struct Case
    {
        const char* name;
        Setup first, second;
    };
    // Each name describes the second setup, the one that must win. In the first case it has layer
    // -1 at distance 6 against layer 2 at distance 3, so layer outranks distance and negative
    // values sort as signed. In the third, order 9 on layer 0 beats order -9 on layer 1, so layer
    // outranks order.
    const Case cases[] = {
        {"the lower sorting layer, a negative one, though farther", {2, 0, 3, 0}, {-1, 0, 6, 0}},
        {"the lower sorting order, a negative one, though farther", {0, 3, 3, 0}, {0, -2, 6, 0}},
        {"the sorting layer before the sorting order", {1, -9, 3, 0}, {0, 9, 6, 0}},
        {"the nearer one", {0, 0, 6, 0}, {0, 0, 3, 0}},
        {"at one distance, the higher distance-sort value", {0, 0, 4, 0}, {0, 0, 4, 7}},
    };
    Material* material = MakePrepassMaterial();
    const RenderView view = GetRenderView(*camera);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The renderers live for a single case, so the entries made for them are dropped at the
        // start of the next case and once more after the loop.
        TestRenderer first(1, draws), second(2, draws);
        for (auto [renderer, setup] : {std::pair{&first, c.first}, std::pair{&second, c.second}})
        {
            renderer->materials = {material->GetInstanceID()};
            renderer->SetSortingLayerAndOrder(setup.layer, setup.order);
            renderer->distanceSortingOrder = setup.distanceSortValue;
        }
        output.visibleEntries.clear();
        AddEntry(first, Vector3f(0, 0, c.first.z));
        AddEntry(second, Vector3f(0, 0, c.second.z));
        draws.clear();
        RecordPrepassWithoutLights(view);
        // Guards the indexing below, which reads four draws.
        ASSERT_EQ(draws.size(), 4u) << "base and final pass of each";
        // Draws 0 and 1 are the base pass and draws 2 and 3 the final pass, so the final pass must
        // keep the order the base pass was sorted into.
        for (size_t pass = 0; pass < 2; ++pass)
        {
            EXPECT_EQ(draws[2 * pass].renderer, 2) << "pass " << pass;
            EXPECT_EQ(draws[2 * pass + 1].renderer, 1) << "pass " << pass;
        }
    }
    output.visibleEntries.clear();
}

// RecordMeshBatch is a free function with nowhere of its own to keep results, so the batch sizes
// go here. The test empties the vector before each case.
std::vector<size_t> g_MeshBatchSizes;
// Notes the size of the batch, then renders its members one at a time, so the draw log still gets
// one entry per object however they were grouped.
void RecordMeshBatch(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels)
{
    g_MeshBatchSizes.push_back(count);
    for (size_t i = 0; i < count; ++i)
        instances[i].renderer->Render(instances[i].subsetIndex, channels);
}

TEST_F(LightPrepassTest, TheLeftoversAreDrawnOneByOneUnlessStaticallyBatched)
{
    // The batch functions are global. The destructor puts the saved ones back even when a fatal
    // assertion inside the loop returns early.
    struct RestoreBatchFunctions
    {
        RendererBatchFunctions saved = GetRendererBatchFunctions();
        ~RestoreBatchFunctions() { SetRendererBatchFunctions(saved); }
    } restore;
    RendererBatchFunctions recording;
    recording.renderMeshRendererBatch = RecordMeshBatch;
    SetRendererBatchFunctions(recording);
    Material* forwardOnly =
        MakeMaterialWithPasses(2000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) }");
    struct Case
    {
        int path;
        int staticBatchID;
        std::vector<size_t> batches;
    };
    // The forward path batches the same two objects that the pre-pass's leftovers draw one by one.
    const Case cases[] = {{kRenderPathForward, 0, {2}}, {kRenderPathPrePass, 0, {}}, {kRenderPathPrePass, 5, {2}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "path " << c.path << ", static batch " << c.staticBatchID);
        TestRenderer a(1, draws), b(2, draws);
        for (TestRenderer* renderer : {&a, &b})
        {
            renderer->materials = {forwardOnly->GetInstanceID()};
            renderer->staticBatchID = c.staticBatchID;
        }
        // The path changes from case to case, so the culling of CullOnThePrepassPath is done here
        // by hand, and the parameters it yields are copied into the output that RenderCamera works
        // from.
        camera->SetRenderingPath(c.path);
        CameraCullOutput culled;
        camera->Cull(culled);
        ASSERT_EQ(culled.sceneCullParameters.renderingPath, c.path);
        output.visibleEntries.clear();
        output.sceneCullParameters = culled.sceneCullParameters;
        AddEntry(a, Vector3f(0, 0, 3));
        AddEntry(b, Vector3f(0, 0, 4));
        draws.clear();
        g_MeshBatchSizes.clear();
        RenderCamera(*camera, output, 0);
        // Both objects are drawn once in every case; only their grouping differs, and the next
        // check covers that.
        EXPECT_EQ(draws.size(), 2u);
        EXPECT_EQ(g_MeshBatchSizes, c.batches);
    }
    output.visibleEntries.clear();
}
}  // namespace

namespace
{
// Shadowed lights in the lighting pass: a spot light and the main directional light over one caster.
class LightPrepassShadowsTest : public LightPrepassTest
{
protected:
    // Builds a scene of one caster and two shadowed lights, with device limits generous enough
    // that shadows are not turned down for want of memory, size or formats. Native shadow maps are
    // off, so the maps use the other route.
    void SetUp() override
    {
        LightPrepassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddShader(kPrepassCollectShadowsShaderText, "Hidden/Internal-PrePassCollectShadows");
        DeviceCaps& caps = GetDeviceCaps();
        caps.videoMemoryMB = 512.0f;
        caps.maxRenderBufferSize = 4096;
        caps.maxCubeMapSize = 2048;
        caps.hasRenderToCubemap = true;
        caps.hasNativeShadowMaps = false;
        for (bool& supported : caps.renderTargetFormatSupported)
            supported = true;
        // The material has a ShadowCaster pass and nothing else, so a draw of this renderer means
        // that a shadow map was being rendered.
        m_Caster.materials = {
            MakeMaterialWithPasses(2000, " Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Lighting Off }")
                ->GetInstanceID()};
        m_Caster.SetCastShadows(true);
        m_Node.renderer = &m_Caster;
        m_NodeBounds = AABB(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f));
        Matrix4x4f world;
        world.SetTranslate(m_NodeBounds.center);
        // The local bounds are centred on the origin and the matrix moves them to z = 5, which
        // makes the renderer's world bounds agree with the node bounds used for culling.
        m_Caster.SetTransformInfo(world, AABB(Vector3f(0, 0, 0), m_NodeBounds.extents));
        // The scene holds plain pointers to members of the fixture, so node and bounds must stay
        // in place for as long as the scene is used.
        m_Scene.nodeGroups[0].nodes = &m_Node;
        m_Scene.nodeGroups[0].bounds = &m_NodeBounds;
        m_Scene.nodeGroups[0].count = 1;
        // The fixture's camera: at the origin looking down +z, shadows out to 20.
        ShadowCameraInfo info;
        info.projection = camera->GetProjectionMatrix();
        info.cameraToWorld = camera->GetCameraToWorldMatrix();
        info.worldToClip = camera->GetWorldToClipMatrix();
        info.forward = Vector3f(0, 0, 1);
        info.nearClip = camera->GetNear();
        info.farClip = camera->GetFar();
        info.qualityShadowDistance = 20.0f;
        info.shadowProjection = 0;
        info.pixelWidth = info.pixelHeight = 100;
        SetupShadowCullData(info, m_Cull);

        m_Sun.type = kLightDirectional;
        m_Sun.keyword = kLightKeywordDirectional;
        m_Spot.type = kLightSpot;
        m_Spot.keyword = kLightKeywordSpot;
        m_Spot.position = Vector3f(0, 0, 1);
        // At 90 degrees the cone reaches as far sideways as it does forwards. From z = 1 to the
        // caster at z = 5 that is 4 units to each side, ample for a caster with a half size of
        // 0.5.
        m_Spot.spotAngle = 90.0f;
        // The sun goes in first because hasMainLight refers to the first entry of the list.
        for (Light* light : {&m_Sun, &m_Spot})
        {
            light->shadowType = kShadowHard;
            light->Refresh();
            ActiveLight active;
            active.light = light;
            active.shadows = true;
            active.onScreen = true;
            active.cullingMask = 0xFFFFFFFFu;
            active.screenRect = Rectf(0, 0, 1, 1);
            // Treating both lights as crossing the near and far planes draws them as screen quads,
            // so no volume marking mixes with the shadow work.
            active.intersectsNear = active.intersectsFar = true;
            m_Lights.lights.push_back(active);
        }
        m_Lights.hasMainLight = true;
    }

    // Adds the shadow data to the plain input. The receivers are a flat area at z = 6, just behind
    // the caster at z = 5 and inside the shadow distance of 20. Without receivers the bounds stay
    // at their default, which must stop the maps from being rendered.
    PrepassLightingInput ShadowInput(const LayerStencilMap& layers, int qualityShadows, bool receivers)
    {
        PrepassLightingInput input = LightingInput(layers);
        input.shadowCull = &m_Cull;
        input.scene = &m_Scene;
        input.qualityShadows = qualityShadows;
        if (receivers)
            input.receiverBounds = MinMaxAABB(Vector3f(-5, -5, 6), Vector3f(5, 5, 6));
        return input;
    }

    // Counts the draws of renderer 7, the caster. With one caster and one map per light, this is
    // the number of shadow maps it was drawn into.
    int CasterDraws() const
    {
        int count = 0;
        for (const Draw& draw : draws)
            count += draw.renderer == 7;
        return count;
    }

    // Open to the tests, which turn the sun into an ordinary light by clearing hasMainLight.
    ActiveLightList m_Lights;

private:
    TestRenderer m_Caster{7, draws};
    SceneNode m_Node;
    AABB m_NodeBounds;
    SceneCullingParameters m_Scene;
    ShadowCullData m_Cull;
    Light m_Sun, m_Spot;
};

TEST_F(LightPrepassShadowsTest, ShadowedLightsRenderMapsAndOnlyTheMainLightsScreenShadowsAreHandedBack)
{
    LayerStencilMap layers;
    BuildLayerStencilMap(layers, 0);
    RenderTexture* mainShadow = nullptr;
    RenderTexture* buffer = LightBuffer(ShadowInput(layers, 2, true), &m_Lights, &mainShadow);
    ASSERT_NE(buffer, nullptr);
    // Fatal, because the checks below read from the texture.
    ASSERT_NE(mainShadow, nullptr);
    EXPECT_NE(mainShadow, buffer);
    EXPECT_EQ(mainShadow->GetColorFormat(), kRTFormatARGB32);
    EXPECT_EQ(mainShadow->GetDataWidth(), 100) << "the collected shadows are camera-sized";
    EXPECT_EQ(CasterDraws(), 2) << "the spot light's map, then the sun's";
    // The spot light's map went back to the pool at once, the sun's after collecting.
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 2u);
    // The collected texture starts lit everywhere; the collecting quad stands at depth 0.1.
    bool clearedLit = false;
    // Only a colour-only clear to exactly this value counts, which tells it apart from the white
    // clear of the light buffer.
    for (const auto& clear : chunks.CallsNamed("Clear"))
        clearedLit |= clear.ints[0] == kClearColor && clear.color == ColorRGBA(1, 0, 1, 0);
    EXPECT_TRUE(clearedLit);
    bool collected = false;
    // The quad is recognised by its depth, since the other immediate vertices are also logged with
    // kind 'V'. The tolerance allows for rounding in the stored float.
    for (const auto& call : chunks.immediate)
        collected |= call.kind == 'V' && std::fabs(call.value.z - 0.1f) < 1e-6f;
    EXPECT_TRUE(collected);
    EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("SHADOWS_OFF")))
        << "the shadows are off again after the lights";
    // The caller owns both textures, the two that the pool counted as taken above, and gives both
    // back.
    GetTemporaryRenderTexturePool()->Release(mainShadow);
    GetTemporaryRenderTexturePool()->Release(buffer);
}

TEST_F(LightPrepassShadowsTest, AShadowedDirectionalLightThatIsNotTheMainOneIsCollectedTooAndReturned)
{
    LayerStencilMap layers;
    BuildLayerStencilMap(layers, 0);
    // The list still starts with the sun, but it is now an ordinary entry. Its map is therefore
    // rendered in list order, before the spot light's, instead of last.
    m_Lights.hasMainLight = false;
    RenderTexture* mainShadow = nullptr;
    RenderTexture* buffer = LightBuffer(ShadowInput(layers, 2, true), &m_Lights, &mainShadow);
    ASSERT_NE(buffer, nullptr);
    // Only a main light's shadows are handed to the caller. The sun's are still collected, but
    // that texture goes back to the pool inside the call, which the taken count below confirms.
    EXPECT_EQ(mainShadow, nullptr);
    EXPECT_EQ(CasterDraws(), 2) << "the sun's map, then the spot light's";
    bool clearedLit = false;
    for (const auto& clear : chunks.CallsNamed("Clear"))
        clearedLit |= clear.ints[0] == kClearColor && clear.color == ColorRGBA(1, 0, 1, 0);
    EXPECT_TRUE(clearedLit) << "the sun's shadows are collected into screen space";
    bool collected = false;
    for (const auto& call : chunks.immediate)
        collected |= call.kind == 'V' && std::fabs(call.value.z - 0.1f) < 1e-6f;
    EXPECT_TRUE(collected);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 1u) << "only the light buffer is still taken";
    GetTemporaryRenderTexturePool()->Release(buffer);
}

TEST_F(LightPrepassShadowsTest, WithoutReceiversOrWithShadowsOffNoMapIsRendered)
{
    LayerStencilMap layers;
    BuildLayerStencilMap(layers, 0);
    // Either condition is enough by itself: quality 0 with receivers present, and quality 2 with
    // none.
    for (const auto& [quality, receivers] : {std::pair{0, true}, std::pair{2, false}})
    {
        SCOPED_TRACE(quality);
        draws.clear();
        RenderTexture* mainShadow = nullptr;
        RenderTexture* buffer = LightBuffer(ShadowInput(layers, quality, receivers), &m_Lights, &mainShadow);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(mainShadow, nullptr);
        EXPECT_EQ(CasterDraws(), 0);
        // Just the light buffer is out. A shadow texture taken and then not used would show up
        // here as a second one.
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 1u);
        GetTemporaryRenderTexturePool()->Release(buffer);
    }
}
}  // namespace

namespace
{
TEST_F(LightPrepassTest, TheLeftoversDepthJoinsThePrepassWhenTheMainDirectionalLightCastsShadows)
{
    GetDeviceCaps().hasStencilWithDepthTexture = true;
    Material* forwardOnly = MakeMaterialFromText(
        2000, "SubShader { Tags { \"RenderType\" = \"Opaque\" }"
              " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) } }");
    TestRenderer leftover(2, draws);
    leftover.materials = {forwardOnly->GetInstanceID()};
    AddEntry(leftover, Vector3f(0, 0, 3));
    const RenderView view = GetRenderView(*camera);
    Light sun;
    sun.type = kLightDirectional;
    sun.keyword = kLightKeywordDirectional;
    ActiveLightList lights;
    lights.hasMainLight = true;
    ActiveLight active;
    // The list points at the sun, so changing its shadow type inside the loop reaches the pre-pass
    // without rebuilding the list. The shadows flag of the entry is not set; the light's own type
    // is what varies.
    active.light = &sun;
    active.onScreen = true;
    active.cullingMask = 0xFFFFFFFFu;
    active.screenRect = Rectf(0, 0, 1, 1);
    lights.lights.push_back(active);
    // Without a depth texture asked for, only a shadowing main light makes the leftovers draw their depth.
    for (const int shadowType : {int(kShadowNone), int(kShadowHard)})
    {
        SCOPED_TRACE(shadowType);
        sun.shadowType = shadowType;
        draws.clear();
        std::vector<RenderItem> opaque, transparent, leftovers;
        BuildRenderItems(view, output, opaque, transparent);
        LightPrepassOutput result;
        RenderLightPrepass(*camera, nullptr, view, opaque, leftovers, &lights, result);
        // The material has no pre-pass passes, so the object comes back as a leftover in both
        // cases. RenderLightPrepass does not draw it forward, which leaves its depth as the only
        // draw that can appear below.
        EXPECT_EQ(leftovers.size(), 1u);
        EXPECT_EQ(draws.size(), shadowType == kShadowNone ? 0u : 1u);
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        ReleaseLightPrepassTextures(result);
    }
}
}  // namespace

namespace
{
TEST_F(LightPrepassTest, TheLeftoversJoinTheDepthNormalsTextureAfterTheyAreDrawnForward)
{
    GetDeviceCaps().hasStencilWithDepthTexture = true;
    Material* forwardOnly = MakeMaterialFromText(
        2000, "SubShader { Tags { \"RenderType\" = \"Opaque\" }"
              " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) } }");
    TestRenderer leftover(2, draws);
    leftover.materials = {forwardOnly->GetInstanceID()};
    CullOnThePrepassPath();
    if (HasFatalFailure())
        return;
    AddEntry(leftover, Vector3f(0, 0, 3));
    for (const uint32_t mode : {0u, uint32_t(Camera::kDepthTextureDepthNormals)})
    {
        SCOPED_TRACE(mode);
        camera->SetDepthTextureMode(mode);
        draws.clear();
        // The cull output is reused for both modes. The depth texture mode is read from the
        // camera, so it can change without culling again.
        RenderCamera(*camera, output, 0);
        // Forward, then with the depth-normals shader when the camera asks for the texture.
        EXPECT_EQ(draws.size(), mode == 0 ? 1u : 2u);
    }
}
}  // namespace

namespace
{
TEST_F(LightPrepassTest, TheStencilIsClearedRightAfterTheLightBufferOnlyWhenTheCameraAsks)
{
    TestRenderer lit(1, draws);
    lit.materials = {MakePrepassMaterial()->GetInstanceID()};
    AddEntry(lit, Vector3f(0, 0, 4));
    const RenderView view = GetRenderView(*camera);
    EXPECT_FALSE(camera->GetClearStencilAfterLightingPass());
    struct Clear
    {
        int flags;
        ColorRGBA color;
        float depth;
        int stencil;
    };
    // Indexed by the flag: the clears without the option at 0, with it at 1. The values are copied
    // out because each recording wipes the call log.
    std::vector<Clear> clears[2];
    for (const bool clearStencil : {false, true})
    {
        camera->SetClearStencilAfterLightingPass(clearStencil);
        RecordPrepassWithoutLights(view);
        for (const auto& call : chunks.CallsNamed("Clear"))
            clears[clearStencil].push_back(Clear{call.ints[0], call.color, call.value, call.ints[1]});
    }
    // Without lights the light buffer is a white clear; the stencil clear comes right after it and is
    // the only difference.
    const auto isLightBuffer = [](const Clear& c) { return c.flags == kClearColor && c.color == ColorRGBA(1, 1, 1, 1); };
    // Finds the light buffer's clear in the run without the option. One past it is where the other
    // run must have its additional clear.
    const auto lightBuffer = std::find_if(clears[0].begin(), clears[0].end(), isLightBuffer);
    ASSERT_NE(lightBuffer, clears[0].end());
    const size_t at = size_t(lightBuffer - clears[0].begin()) + 1;
    // Fatal, since the loop below reads the second list at up to one index past the end of the
    // first.
    ASSERT_EQ(clears[1].size(), clears[0].size() + 1);
    // Compares the two runs with the additional clear left out. If the light buffer is at index 2,
    // at is 3: entries 0 to 2 are compared with 0 to 2, and entry 3 with entry 4.
    for (size_t i = 0; i < clears[0].size(); ++i)
        EXPECT_EQ(clears[0][i].flags, clears[1][i < at ? i : i + 1].flags) << i;
    // Stencil alone. Depth is left out of the flags because the passes that follow still need it,
    // so the depth value passed along has no effect.
    EXPECT_EQ(clears[1][at].flags, kClearStencil);
    EXPECT_EQ(clears[1][at].depth, 1.0f);
    EXPECT_EQ(clears[1][at].stencil, 0);
    for (const Clear& clear : clears[0])
        EXPECT_NE(clear.flags, kClearStencil);
}

TEST_F(LightPrepassTest, TransparentItemsJoinTheDepthTextureOnlyWhereThePrepassKeepsIt)
{
    GetDeviceCaps().hasStencilWithDepthTexture = true;
    // Both materials use the same shader text. Only the first argument, 2000 or 3000, puts one
    // among the opaque items and the other among the transparent ones.
    const char* opaqueForward = "SubShader { Tags { \"RenderType\" = \"Opaque\" }"
                                " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) } }";
    Material* leftoverMaterial = MakeMaterialFromText(2000, opaqueForward);
    Material* glassMaterial = MakeMaterialFromText(3000, opaqueForward);
    TestRenderer leftover(2, draws), glass(3, draws);
    leftover.materials = {leftoverMaterial->GetInstanceID()};
    glass.materials = {glassMaterial->GetInstanceID()};
    CullOnThePrepassPath();
    if (HasFatalFailure())
        return;
    AddEntry(glass, Vector3f(0, 0, 2));
    AddEntry(leftover, Vector3f(0, 0, 3));
    struct Case
    {
        bool prepassKeepsDepth;
        uint32_t mode;
    };
    // One case lacks the device flag, one lacks the camera's request, and the last has both. Only
    // with both should the transparent item be drawn a second time.
    const Case cases[] = {
        {false, Camera::kDepthTextureDepth},
        {true, 0u},
        {true, Camera::kDepthTextureDepth},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.prepassKeepsDepth << " mode " << c.mode);
        GetDeviceCaps().prePassDrawsDepthTexture = c.prepassKeepsDepth;
        camera->SetDepthTextureMode(c.mode);
        draws.clear();
        chunks.calls.clear();
        RenderCamera(*camera, output, 0);
        const bool depth = c.mode != 0;
        int leftoverDraws = 0, glassDraws = 0;
        for (const auto& draw : draws)
        {
            leftoverDraws += draw.renderer == 2;
            glassDraws += draw.renderer == 3;
        }
        // The leftovers' depth is the pre-pass's own; only the transparent stage is added here.
        EXPECT_EQ(leftoverDraws, depth ? 2 : 1);
        EXPECT_EQ(glassDraws, c.prepassKeepsDepth && depth ? 2 : 1);
        // Into the normals texture's colour against the target's depth: the base pass, the leftovers'
        // depth and the transparent items' depth.
        auto* normals = dynamic_cast<RenderTexture*>(GlobalTexture("_CameraNormalsTexture"));
        ASSERT_NE(normals, nullptr);
        // Counts the times the normals colour surface is bound with the back buffer's depth. When
        // the camera asks and the device flag is set, that is 1 + 1 + 1 = 3; with the flag alone
        // it is 1.
        int normalsBinds = 0;
        for (const auto& call : chunks.CallsNamed("SetRenderTargets"))
            normalsBinds += call.pointers[0] == normals->GetColorSurface() &&
                            call.pointers[1] == chunks.GetBackBufferDepthSurface();
        EXPECT_EQ(normalsBinds, 1 + int(depth) + int(c.prepassKeepsDepth && depth));
    }

    // Where the pre-pass drew a depth texture of its own, the transparent items go into it alone.
    chunks.SetRenderer(kGfxRendererOpenGLES20);
    camera->SetDepthTextureMode(Camera::kDepthTextureDepth);
    // Indexed by the device flag. The number of binds is not fixed in advance; the two frames are
    // compared with each other, and the flag must add exactly one.
    int depthBinds[2] = {};
    for (const bool keeps : {false, true})
    {
        GetDeviceCaps().prePassDrawsDepthTexture = keeps;
        chunks.calls.clear();
        RenderCamera(*camera, output, 0);
        auto* depthTexture = dynamic_cast<RenderTexture*>(GlobalTexture("_CameraDepthTexture"));
        ASSERT_NE(depthTexture, nullptr);
        for (const auto& call : chunks.CallsNamed("SetRenderTargets"))
            depthBinds[keeps] += call.pointers[0] == depthTexture->GetColorSurface() &&
                                 call.pointers[1] == depthTexture->GetDepthSurface();
    }
    // Shows that the depth texture was bound at all, so that the difference checked next is
    // measured against binds that really happened.
    EXPECT_GT(depthBinds[0], 0);
    EXPECT_EQ(depthBinds[1], depthBinds[0] + 1);
}
}  // namespace

namespace
{
TEST_F(LightPrepassTest, AnHDRCameraLightsInHDROnlyWhenItsFrameIsHDR)
{
    TestRenderer lit(1, draws);
    lit.materials = {MakePrepassMaterial()->GetInstanceID()};
    // Set before the cull, so that the parameters copied into the output belong to an HDR camera.
    camera->SetHDR(true);
    CullOnThePrepassPath();
    if (HasFatalFailure())
        return;
    AddEntry(lit, Vector3f(0, 0, 4));
    const int hdrFormat = chunks.GetDefaultHDRRTFormat();
    // A device that cannot render into its HDR format lights the frame without HDR.
    for (const bool renderable : {true, false})
    {
        // The camera keeps asking for HDR in both rounds; only the device's support for the format
        // changes. The supported round runs first, so the second also shows that the global
        // keyword is turned off again.
        GetDeviceCaps().renderTargetFormatSupported[hdrFormat] = renderable;
        chunks.calls.clear();
        RenderCamera(*camera, output, 0);
        EXPECT_EQ(GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON")), renderable);
        bool blackBuffer = false, whiteBuffer = false;
        for (const auto& clear : chunks.CallsNamed("Clear"))
        {
            // The normals are cleared to the same zero colour but together with depth or stencil,
            // so comparing the flags for equality keeps that clear from passing as a black light
            // buffer.
            blackBuffer |= clear.ints[0] == kClearColor && clear.color == ColorRGBA(0, 0, 0, 0);
            whiteBuffer |= clear.ints[0] == kClearColor && clear.color == ColorRGBA(1, 1, 1, 1);
        }
        EXPECT_EQ(blackBuffer, renderable) << "the empty HDR light buffer starts black";
        EXPECT_EQ(whiteBuffer, !renderable) << "the low-dynamic-range one white";
    }
}
}  // namespace
