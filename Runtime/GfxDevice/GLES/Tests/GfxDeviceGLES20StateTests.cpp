/*
 * Checks which GL calls the device issues, and in what order, by running it against a recording GL
 * instead of a driver. Most tests clear the recording, call a setter and compare the recorded
 * texts with an exact list, so an extra, missing or reordered call fails. Behind them stands the
 * device's cache of what the GL already has: a repeated setting must issue nothing, while
 * InvalidateState and Clear make it forget some or all of that. Matrices, lights, material and fog
 * are only stored, and render targets wait until they are applied.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/VertexLight.h"

namespace gles20statetests
{
using glestests::RecordingDeviceTest;
using Strings = std::vector<std::string>;

// Returned by value, so two calls give separate descriptions with equal contents. The interning
// test relies on that to show that contents are compared, not addresses.
GfxBlendState AlphaBlend()
{
    GfxBlendState blend;
    blend.srcBlend = blend.srcBlendAlpha = kBlendSrcAlpha;
    blend.dstBlend = blend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    return blend;
}

class GLES20State : public RecordingDeviceTest
{
protected:
    // Runs the setter twice: the first call issues GL calls, the second none.
    // The first look at the display's framebuffer reads its bindings and bit depths.
    void LookAtBackBuffer()
    {
        // Reading the bindings is itself a series of GL calls. Doing it early and then clearing
        // the recording keeps those calls out of the exact lists that a test compares later.
        m_Device->GetRenderTargets().InitializeBackBuffer();
        m_GL.ClearCalls();
    }

    // Returns the texts of the first call, so that the caller can check their order while this
    // helper checks that the second call is silent. The setter must ask for the same state both
    // times. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    template <class Setter>
    Strings AppliedOnceOnly(Setter setter)
    {
        m_GL.ClearCalls();
        setter();
        // Copied before the recording is cleared for the second run.
        const Strings first = m_GL.Texts();
        m_GL.ClearCalls();
        setter();
        EXPECT_TRUE(m_GL.Calls().empty()) << "second call issued " << m_GL.Calls().size() << " calls, first "
                                          << (m_GL.Calls().empty() ? "" : m_GL.Calls()[0].Text());
        return first;
    }
};

TEST_F(GLES20State, StateObjectsAreInterned)
{
    // Equal descriptions must give the same pointer, which lets states be compared by address. The
    // EXPECT_NE lines guard against one shared object being returned for everything.
    EXPECT_EQ(m_Device->CreateBlendState(AlphaBlend()), m_Device->CreateBlendState(AlphaBlend()));
    EXPECT_NE(m_Device->CreateBlendState(AlphaBlend()), m_Device->CreateBlendState(GfxBlendState()));
    GfxDepthState depth;
    EXPECT_EQ(m_Device->CreateDepthState(depth), m_Device->CreateDepthState(depth));
    GfxStencilState stencil;
    EXPECT_EQ(m_Device->CreateStencilState(stencil), m_Device->CreateStencilState(stencil));
    GfxRasterState raster;
    raster.depthBias = 1.0f;
    EXPECT_EQ(m_Device->CreateRasterState(raster), m_Device->CreateRasterState(raster));
    EXPECT_NE(m_Device->CreateRasterState(raster), m_Device->CreateRasterState(GfxRasterState()));
    EXPECT_TRUE(m_GL.Calls().empty()) << "making state objects touches no GL state";

    // The object behind the handle holds GL enums that were translated when it was made, so
    // setting the state later needs no conversion.
    const DeviceStencilStateGLES* translated =
        static_cast<const DeviceStencilStateGLES*>(m_Device->CreateStencilState(stencil));
    EXPECT_EQ(translated->stencilFuncFront, GLenum(GL_ALWAYS));
    EXPECT_EQ(translated->stencilPassOpFront, GLenum(GL_KEEP));
}

TEST_F(GLES20State, EverySetterIssuesCallsOnlyForWhatChanged)
{
    const DeviceBlendState* blend = m_Device->CreateBlendState(AlphaBlend());
    EXPECT_EQ(AppliedOnceOnly([&] { m_Device->SetBlendState(blend, 0.5f); }),
              (Strings{ "glColorMask(1, 1, 1, 1)", "glBlendFuncSeparate(770, 771, 770, 771)", "glBlendEquationSeparate(32774, 32774)",
                        "glEnable(3042)" }));
    // The same state with a new alpha reference is looked at again; nothing differs for the GL.
    m_GL.ClearCalls();
    m_Device->SetBlendState(blend, 0.25f);
    EXPECT_TRUE(m_GL.Calls().empty());

    GfxDepthState lessEqual;
    lessEqual.depthFunc = kFuncLessEqual;
    const DeviceDepthState* depth = m_Device->CreateDepthState(lessEqual);
    EXPECT_EQ(AppliedOnceOnly([&] { m_Device->SetDepthState(depth); }),
              (Strings{ "glEnable(2929)", "glDepthFunc(515)", "glDepthMask(1)" }));

    // Front and back are given different settings, so a mix-up of the faces would show: 1028
    // carries the front's equal test and 1029 the back's replace operation. The reference 3 goes
    // to both.
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.stencilFuncFront = kFuncEqual;
    stencil.stencilPassOpBack = kStencilOpReplace;
    const DeviceStencilState* stencilState = m_Device->CreateStencilState(stencil);
    EXPECT_EQ(AppliedOnceOnly([&] { m_Device->SetStencilState(stencilState, 3); }),
              (Strings{ "glEnable(2960)", "glStencilFuncSeparate(1028, 514, 3, 255)",
                        "glStencilOpSeparate(1028, 7680, 7680, 7680)", "glStencilFuncSeparate(1029, 519, 3, 255)",
                        "glStencilOpSeparate(1029, 7680, 7680, 7681)", "glStencilMask(255)" }));
    m_GL.ClearCalls();
    m_Device->SetStencilState(stencilState, 4);
    // The reference is passed beside the state object, so the same pointer with 4 instead of 3
    // still has to reach the GL, once for each face.
    EXPECT_EQ(m_GL.Count("glStencilFuncSeparate"), 2u) << "a new reference re-applies";

    GfxRasterState raster;
    raster.cullMode = kCullFront;
    // The GL takes the slope factor first and the constant bias second, so a bias of 2 with a
    // slope of 1 becomes glPolygonOffset(1, 2).
    raster.depthBias = 2.0f;
    raster.slopeScaledDepthBias = 1.0f;
    const DeviceRasterState* rasterState = m_Device->CreateRasterState(raster);
    EXPECT_EQ(AppliedOnceOnly([&] { m_Device->SetRasterState(rasterState); }),
              (Strings{ "glCullFace(1028)", "glEnable(2884)", "glPolygonOffset(1, 2)", "glEnable(32823)" }));

    EXPECT_EQ(AppliedOnceOnly([&] { m_Device->SetScissorRect(1, 2, 3, 4); }),
              (Strings{ "glEnable(3089)", "glScissor(1, 2, 3, 4)" }));
    m_GL.ClearCalls();
    m_Device->DisableScissor();
    m_Device->DisableScissor();
    // Two calls but one glDisable: the second finds the scissor already off.
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glDisable(3089)" }));
    EXPECT_FALSE(m_Device->IsScissorEnabled());

    // The two flags combine. The first turns the front-face winding from 2304 to 2305, and the
    // second, set on top of it, turns it back to 2304.
    EXPECT_EQ(AppliedOnceOnly([&] { m_Device->SetNormalizationBackface(1, true); }), (Strings{ "glFrontFace(2305)" }));
    EXPECT_EQ(AppliedOnceOnly([&] { m_Device->SetUserBackfaceMode(true); }), (Strings{ "glFrontFace(2304)" }));
}

TEST_F(GLES20State, InvalidateStateMakesTheNextSettersApplyFully)
{
    const DeviceBlendState* blend = m_Device->CreateBlendState(AlphaBlend());
    GfxRasterState back;
    const DeviceRasterState* raster = m_Device->CreateRasterState(back);
    // These put known values in the cache. Without them the setters further down would issue calls
    // anyway, and the test would show nothing about invalidation.
    m_Device->SetBlendState(blend, 0.5f);
    m_Device->SetRasterState(raster);
    m_Device->SetScissorRect(0, 0, 8, 8);

    m_GL.ClearCalls();
    m_Device->InvalidateState();
    // The reset itself talks to the GL to bring it to known values. Only a few of its calls are
    // looked for, so their order is left open here.
    const Strings reset = m_GL.Texts();
    EXPECT_NE(std::find(reset.begin(), reset.end(), "glFrontFace(2304)"), reset.end());
    EXPECT_EQ(m_GL.Count("glDisableVertexAttribArray"), 16u);
    EXPECT_NE(std::find(reset.begin(), reset.end(), "glDepthMask(0)"), reset.end());

    m_GL.ClearCalls();
    m_Device->SetBlendState(blend, 0.5f);
    m_Device->SetRasterState(raster);
    m_Device->SetScissorRect(0, 0, 8, 8);
    // The same objects and the same rectangle as before, yet everything is sent in full, including
    // the zero polygon offset and the disable that goes with it.
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glColorMask(1, 1, 1, 1)", "glBlendFuncSeparate(770, 771, 770, 771)",
                                      "glBlendEquationSeparate(32774, 32774)", "glEnable(3042)",
                                      "glCullFace(1029)", "glEnable(2884)", "glPolygonOffset(0, 0)",
                                      "glDisable(32823)", "glEnable(3089)", "glScissor(0, 0, 8, 8)" }));
}

TEST_F(GLES20State, BlendOffCullOffAndClearForgetTheBlendState)
{
    // The first look at the back buffer must be over before the clear below, whose calls are
    // compared as an exact list.
    LookAtBackBuffer();
    // One/zero for colour and alpha is no blending, whatever the operations.
    GfxBlendState opaque;
    opaque.blendOp = kBlendOpSub;
    m_Device->SetBlendState(m_Device->CreateBlendState(opaque), 0.0f);
    EXPECT_EQ(m_GL.Count("glDisable"), 1u);
    EXPECT_EQ(m_GL.CallsNamed("glDisable")[0].Text(), "glDisable(3042)");
    EXPECT_EQ(m_GL.Count("glBlendEquationSeparate"), 0u);

    GfxRasterState back;
    m_Device->SetRasterState(m_Device->CreateRasterState(back));
    GfxRasterState off;
    off.cullMode = kCullOff;
    m_GL.ClearCalls();
    m_Device->SetRasterState(m_Device->CreateRasterState(off));
    // The bias is the same in both states and the cull face no longer matters, so a single call is
    // enough.
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glDisable(2884)" }));

    GfxBlendState noColor;
    noColor.renderTargetWriteMask = 0;
    const DeviceBlendState* masked = m_Device->CreateBlendState(noColor);
    m_Device->SetBlendState(masked, 0.0f);
    m_GL.ClearCalls();
    // A GL colour clear obeys the colour mask, which is fully closed at this point. The clear has
    // to open it first, so the cached blend state no longer matches the GL and has to be dropped.
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glColorMask(1, 1, 1, 1)", "glClearColor(0, 0, 0, 1)", "glClear(16384)" }));
    m_GL.ClearCalls();
    m_Device->SetBlendState(masked, 0.0f);
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glColorMask(0, 0, 0, 0)" })) << "the clear forgot the blend state";
}

TEST_F(GLES20State, ClearOfDepthAndStencil)
{
    LookAtBackBuffer();
    // Depth and stencil clears obey their write masks in the same way, so both are opened first.
    // The two buffers are then cleared by one glClear.
    m_Device->Clear(kClearDepth | kClearStencil, ColorRGBA(), 0.5f, 7);
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glDepthFunc(512)", "glDisable(2929)", "glDepthMask(1)", "glClearDepthf(0.5)",
                                      "glDisable(2960)", "glStencilMask(255)", "glClearStencil(7)",
                                      "glClear(1280)" }));
}

TEST_F(GLES20State, AlphaTestThroughTheGLWhenItHasOne)
{
    // The flag, the extension string and the reload belong together: an entry point is only loaded
    // when its extension is listed, so the string has to be set before LoadEntryPointsGLES20.
    GetDeviceCaps().hasAlphaTestQCOM = true;
    m_GL.extensions = "GL_QCOM_alpha_test";
    LoadEntryPointsGLES20(GetGlesEntryPointsES2());
    GfxBlendState test;
    test.alphaTest = kFuncGreater;
    const DeviceBlendState* state = m_Device->CreateBlendState(test);
    m_GL.ClearCalls();
    m_Device->SetBlendState(state, 0.5f);
    EXPECT_EQ(m_GL.Count("glAlphaFuncQCOM"), 1u);
    EXPECT_EQ(m_GL.CallsNamed("glEnable").back().Text(), "glEnable(3008)");
    // "Greater than" at a reference of 0.01 or less keeps every pixel: the test is dropped.
    m_GL.ClearCalls();
    m_Device->SetBlendState(state, 0.005f);
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glDisable(3008)" }));
}

TEST_F(GLES20State, MatricesAreKeptAndCombinedLazily)
{
    Matrix4x4f view, world, projection;
    view.SetTranslate(Vector3f(0, 0, -5));
    world.SetScale(Vector3f(2, 2, 2));
    projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10);
    // The view comes before the world, because setting a view resets the world to identity; in the
    // other order the scale would be lost.
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetViewMatrix(view);
    EXPECT_TRUE(m_Device->GetWorldMatrix().IsIdentity()) << "a new view resets the world";
    m_Device->SetWorldMatrix(world);
    // The world applies first: the point (1, 1, 1) is scaled to (2, 2, 2) and then moved by the
    // view to (2, 2, -3).
    const Matrix4x4f expected = view * world;
    EXPECT_TRUE(m_Device->GetWorldViewMatrix().CompareApproximately(expected));
    EXPECT_TRUE(m_Device->GetBuiltinParamValues().GetMatrixParam(kBuiltinMatrixViewProjection)
                    .CompareApproximately(projection * view));
    EXPECT_TRUE(m_Device->GetBuiltinParamValues().GetMatrixParam(kBuiltinMatrixProjection)
                    .CompareApproximately(projection));
    EXPECT_TRUE(m_GL.Calls().empty());
}

TEST_F(GLES20State, LightsMaterialAmbientAndFog)
{
    Matrix4x4f view;
    m_Device->SetViewMatrix(view);
    VertexLight light;
    light.type = kVertexLightDirectional;
    light.position = Vector3f(0, 1, 0);
    light.color = ColorRGBA(1, 0.5f, 0.25f, 1);
    m_Device->SetLight(2, light);
    m_Device->SetLight(5, light); // above 3: ignored
    const BuiltinShaderParamValues& params = m_Device->GetBuiltinParamValues();
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorLightColor0 + 2), Vector4f(1, 0.5f, 0.25f, 1));
    // The direction is stored negated, and w is 0 because a directional light has no place.
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorLightPosition0 + 2), Vector4f(0, -1, 0, 0));
    // Four light slots exist, 0 to 3. The call for light 5 must not write past them into whatever
    // parameters follow.
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorLightColor0 + 5), Vector4f());
    EXPECT_EQ(m_Device->GetStateCache().lightTypes[2], kVertexLightDirectional);

    m_Device->SetLightCount(9);
    // A count of 9 is limited to 4.
    EXPECT_EQ(m_Device->GetStateCache().lightCount, 4);
    m_Device->SetLightCount(2);
    // Lowering the count to 2 resets slots 2 and 3 to a black light with a fixed direction, so a
    // shader that still reads them adds nothing. The reference taken above sees the change.
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorLightColor0 + 2), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorLightPosition0 + 3), Vector4f(0, 0, 1, 0));

    const float ambient[4] = { 0.5f, 0.5f, 0.5f, 0.5f }, diffuse[4] = { 1, 1, 1, 0.25f };
    m_Device->SetMaterial(ambient, diffuse, ambient, ambient, 0.5f);
    const GLES20StateCache& cache = m_Device->GetStateCache();
    // Ambient alpha is forced to 1 although 0.5 was passed in, while the diffuse alpha of 0.25 is
    // kept.
    EXPECT_EQ(cache.materialAmbient[3], 1.0f);
    EXPECT_EQ(cache.materialDiffuse[3], 0.25f);
    // Shininess comes in as a fraction and is scaled by 128: 0.5 gives 64. The 3.0 below would
    // give 384 and is limited to 128.
    EXPECT_EQ(cache.shininess, 64.0f);
    m_Device->SetMaterial(ambient, diffuse, ambient, ambient, 3.0f);
    EXPECT_EQ(cache.shininess, 128.0f);
    m_Device->SetAmbient(ambient);
    EXPECT_EQ(params.GetVectorParam(kBuiltinVectorLightModelAmbient), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));

    GfxFogParams fog;
    fog.mode = 1;
    fog.density = 0.5f;
    fog.end = 10.0f;
    m_Device->SetFog(fog);
    EXPECT_EQ(m_Device->GetFogParams().end, 10.0f);
    m_Device->DisableFog();
    EXPECT_EQ(m_Device->GetFogParams().mode, 0);
    EXPECT_EQ(m_Device->GetFogParams().density, 0.0f);
    EXPECT_TRUE(m_GL.Calls().empty());
}

TEST_F(GLES20State, RenderTargetsBindLazilyAndCountChanges)
{
    // The display's framebuffer is whatever is bound when the device first looks.
    m_GL.integers[GL_FRAMEBUFFER_BINDING] = 42;
    // The binding of 42 has to be in place before this, because the device asks the GL for it
    // rather than assuming framebuffer 0.
    m_Device->BeginFrame();
    m_Device->SetViewport(0, 0, 16, 8);
    EXPECT_TRUE(m_GL.Calls().empty()) << "the viewport waits for the targets";
    m_Device->ApplyRenderTargets();
    const Strings applied = m_GL.Texts();
    EXPECT_NE(std::find(applied.begin(), applied.end(), "glBindFramebuffer(36160, 42)"), applied.end());
    EXPECT_NE(std::find(applied.begin(), applied.end(), "glViewport(0, 0, 16, 8)"), applied.end());
    EXPECT_EQ(m_GL.Count("glClear"), 1u) << "the first bind of a frame clears";
    m_GL.ClearCalls();
    m_Device->ApplyRenderTargets();
    m_Device->SetViewport(1, 1, 4, 4);
    // The second apply issues nothing. With the targets bound, a new viewport no longer waits and
    // goes out at once.
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glViewport(1, 1, 4, 4)" }));

    RenderSurfaceHandle color = m_Device->GetBackBufferColorSurface();
    const int changes = m_Device->GetFrameStats().counters.renderTargetChanges;
    // False means that nothing changed: these surfaces are already active, so the change counter
    // must stay where it was.
    EXPECT_FALSE(m_Device->SetRenderTargets(1, &color, m_Device->GetBackBufferDepthSurface(), 0, -1));
    EXPECT_EQ(m_Device->GetFrameStats().counters.renderTargetChanges, changes);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), color);
    EXPECT_TRUE(m_Device->GetRenderTargets().IsActiveColorTargetWritable());
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), kRTFormatARGB32);
    EXPECT_EQ(m_Device->GetBackBufferDepthFormat(), kDepthFormat24);
}

TEST_F(GLES20State, FramebufferOfATextureTarget)
{
    // A colour surface in a texture and a packed depth-stencil renderbuffer.
    RenderColorSurfaceGLES20 color;
    color.isColor = true;
    color.textureID = m_Device->CreateTextureID();
    color.format = kRTFormatARGB32;
    // The surface knows only the device's texture ID. This ties that ID to GL name 9, which is the
    // name expected in the attachment call below.
    m_Device->RegisterNativeTexture(color.textureID, 9);
    RenderDepthSurfaceGLES20 depth;
    // Because hasStencil is set, the one renderbuffer 11 is attached twice, once for depth and
    // once for stencil.
    depth.renderbuffer = 11;
    depth.hasStencil = true;
    depth.depthFormat = kDepthFormat24;
    RenderSurfaceHandle colors[1] = { &color };
    ASSERT_TRUE(m_Device->SetRenderTargets(1, colors, &depth, 0, -1));
    m_Device->ApplyRenderTargets();
    const Strings calls = m_GL.Texts();
    for (const char* expected : { "glFramebufferTexture2D(36160, 36064, 3553, 9, 0)",
                                  "glFramebufferRenderbuffer(36160, 36096, 36161, 11)",
                                  "glFramebufferRenderbuffer(36160, 36128, 36161, 11)" })
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
    // The same setup again binds the cached framebuffer.
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // Switching to the back buffer and back makes the device look the pair up again; finding it
    // must not create another framebuffer.
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->SetRenderTargets(1, colors, &depth, 0, -1);
    m_GL.ClearCalls();
    m_Device->ApplyRenderTargets();
    EXPECT_EQ(m_GL.Count("glGenFramebuffers"), 0u);

    // The handle points at this surface, so the device sees the new format without another
    // SetRenderTargets.
    color.format = kRTFormatDepth;
    EXPECT_FALSE(m_Device->GetRenderTargets().IsActiveColorTargetWritable());
    m_GL.ClearCalls();
    m_Device->Clear(kClearColor, ColorRGBA(), 1.0f, 0);
    // The colour bit is dropped but glClear is still called, with an empty mask, and neither the
    // colour mask nor the clear colour is touched.
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glClear(0)" })) << "no colour into a depth target";
}
}
