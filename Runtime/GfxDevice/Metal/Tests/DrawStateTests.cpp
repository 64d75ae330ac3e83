/*
 * Checks how the Metal device turns engine state into state objects, encoder calls and draws. The
 * evidence comes from the trace of calls sent, the commands recorded in the command buffer and the
 * descriptions kept by the state objects. Mesh tests make a quad, bind a flat colour, set the
 * state in question and draw, then compare counts or the last values sent. Others call the device
 * directly, without a mesh. Tests that change the reported system or the visible classes must
 * rebuild what was derived from them before drawing or asking for states.
 */
#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"
#include "Runtime/GfxDevice/Metal/MetalVBO.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace metaltest
{
namespace
{


// Searches the recorded commands from the newest back, so after several draws it gives the
// pipeline set last, or null if none was set. The cast relies on the kind tested just before it.
const mtl::RenderPipelineStateObject* LastPipeline()
{
    auto* object = mtl::As<mtl::CommandBufferObject>(GetMetalFrameState().commandBuffer);
    for (auto it = object->commands.rbegin(); it != object->commands.rend(); ++it)
        if (it->kind == mtl::CommandKind::SetRenderPipelineState)
            return static_cast<const mtl::RenderPipelineStateObject*>(it->object.Get());
    return nullptr;
}

// Six indices from byte 0 over four vertices: the quad's two triangles.
void Draw(GfxDevice&, VBO& vbo) { vbo.DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4); }
}  // namespace

TEST_F(MetalDeviceTest, StateObjectsAreInternedAndOnlyChangesMarkStateDirty)
{
    GfxDepthState depth;
    depth.depthFunc = kFuncLess;
    DeviceDepthState* first = Gfx().CreateDepthState(depth);
    EXPECT_EQ(Gfx().CreateDepthState(depth), first);
    depth.depthFunc = kFuncGreater;
    EXPECT_NE(Gfx().CreateDepthState(depth), first);

    DeviceRasterState* raster = Gfx().CreateRasterState(GfxRasterState());
    Gfx().SetRasterState(raster);
    // Cleared so that the flag can be raised again by the repeated call alone, which passes the
    // same pointer and must not do so.
    Gfx().ClearDirtyFlags();
    Gfx().SetRasterState(raster);
    EXPECT_FALSE(Gfx().IsRasterDirty());

    DeviceStencilState* stencil = Gfx().CreateStencilState(GfxStencilState());
    Gfx().SetStencilState(stencil, 1);
    Gfx().ClearDirtyFlags();
    // The state is the same and the reference value goes from 1 to 2, so the reference alone has
    // to mark it dirty.
    Gfx().SetStencilState(stencil, 2);
    EXPECT_TRUE(Gfx().IsDepthStencilDirty());

    DeviceBlendState* blend = Gfx().CreateBlendState(GfxBlendState());
    Gfx().SetBlendState(blend, 0.25f);
    // Same blend state, new alpha reference: this fails if an unchanged pointer makes the device
    // skip the value.
    Gfx().SetBlendState(blend, 0.5f);
    EXPECT_EQ(Gfx().GetBuiltinParamValues().GetVectorParam(115).w, 0.5f) << "_glesAlphaTestReference";
}

TEST_F(MetalDeviceTest, EqualDrawsShareOnePipelineAndSendItOnce)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    Gfx().SetBlendState(Gfx().CreateBlendState(GfxBlendState()), 0.0f);
    Gfx().SetRasterState(Gfx().CreateRasterState(GfxRasterState()));
    Draw(Gfx(), *vbo);
    Draw(Gfx(), *vbo);
    EXPECT_EQ(Trace().Count("setRenderPipelineState:"), 1u);
    EXPECT_EQ(Trace().Count("drawIndexedPrimitives:indexCount:indexType:indexBuffer:indexBufferOffset:"), 2u);
    EXPECT_EQ(Gfx().GetPipelineStateCount(), 1u);
    // One send for the mesh stream and two for constants make 3; a fourth would mean the unchanged
    // stream was sent again.
    EXPECT_EQ(Trace().Count("setVertexBuffer:offset:atIndex:"), 3u)
        << "stream 0 once, the vertex constant block for each draw";
    EXPECT_EQ(CommandCount(mtl::CommandKind::DrawIndexedPrimitives), 2u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalDeviceTest, AWriteMaskAloneEnablesBlendingWithOneAndZero)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    GfxBlendState blend;
    blend.renderTargetWriteMask = 7;
    Gfx().SetBlendState(Gfx().CreateBlendState(blend), 0.0f);
    Draw(Gfx(), *vbo);
    const mtl::RenderPipelineStateObject* pipeline = LastPipeline();
    ASSERT_NE(pipeline, nullptr);
    const mtl::PipelineColorAttachmentDescription& color = pipeline->description.colors[0];
    // One and zero give source * 1 + destination * 0, the plain source colour, so the picture is
    // the same as without blending.
    EXPECT_TRUE(color.blendingEnabled);
    EXPECT_EQ(color.sourceRGBBlendFactor, uint32_t(mtl::kBlendFactorOne));
    EXPECT_EQ(color.destinationRGBBlendFactor, uint32_t(mtl::kBlendFactorZero));
    EXPECT_EQ(color.writeMask, 7u);
    Gfx().SetBlendState(Gfx().CreateBlendState(GfxBlendState()), 0.0f);
    Draw(Gfx(), *vbo);
    // The earlier pipeline is still among the recorded commands, so this passes only if the second
    // draw set a different one.
    EXPECT_FALSE(LastPipeline()->description.colors[0].blendingEnabled);
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalDeviceTest, StencilFacesFollowTheirCompareFunctionsAndSwapOnlyBeforeTheNewerSystem)
{
    struct Case
    {
        bool atLeast81;
        bool invert;
        bool frontHasStencil;
    };
    // The fields are the system flag, the inverted projection and whether the front face ends up
    // with the stencil. Only the last case, the older system with inversion, swaps the faces.
    for (const Case& c : {Case{true, false, false}, Case{true, true, false}, Case{false, false, false},
                          Case{false, true, true}})
    {
        // Set before the device is made again so that the new device works with it. The fresh
        // device also has no states yet, which the label number 0 and the count of 1 below depend
        // on.
        s_AtLeast81 = c.atLeast81;
        RecreateDevice();
        GfxStencilState stencil;
        // Just one face has a compare function, so a swap shows as the stencil moving from back to
        // front.
        stencil.stencilFuncFront = kFuncDisabled;
        stencil.stencilFuncBack = kFuncEqual;
        GfxDeviceMetal::DepthStencilKey key;
        key.depth = static_cast<const MetalDepthState*>(Gfx().CreateDepthState(GfxDepthState()));
        key.stencil = static_cast<const MetalStencilState*>(Gfx().CreateStencilState(stencil));
        key.invertProjection = c.invert;
        auto* state = mtl::As<mtl::DepthStencilStateObject>(Gfx().GetDepthStencilState(key));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->description.hasFrontFaceStencil, c.frontHasStencil) << c.atLeast81 << c.invert;
        EXPECT_EQ(state->description.hasBackFaceStencil, !c.frontHasStencil) << c.atLeast81 << c.invert;
        EXPECT_EQ(state->description.label, "DepthState_#0");
        EXPECT_EQ(Gfx().GetDepthStencilState(key), Gfx().GetDepthStencilState(key));
        EXPECT_EQ(Gfx().GetDepthStencilStateCount(), 1u);
    }
}

TEST_F(MetalDeviceTest, CullModeOffSendsClockwiseWinding)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    Gfx().SetRasterState(Gfx().CreateRasterState(raster));
    Draw(Gfx(), *vbo);
    ASSERT_NE(Trace().Last("setFrontFacingWinding:"), nullptr);
    EXPECT_EQ(Trace().Last("setFrontFacingWinding:")->values[0], uint64_t(mtl::kWindingClockwise));
    // Culling with the projection flipped is the case that turns the winding round.
    Gfx().SetInvertProjectionMatrix(true);
    Draw(Gfx(), *vbo);
    EXPECT_EQ(Trace().Last("setFrontFacingWinding:")->values[0], uint64_t(mtl::kWindingClockwise));
    // The projection is still inverted, so the cull mode is the only difference from the draw
    // before.
    raster.cullMode = kCullBack;
    Gfx().SetRasterState(Gfx().CreateRasterState(raster));
    Draw(Gfx(), *vbo);
    EXPECT_EQ(Trace().Last("setFrontFacingWinding:")->values[0], uint64_t(mtl::kWindingCounterClockwise));
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalDeviceTest, AVertexBufferIsSentOncePerOffsetUntilStateIsForgotten)
{
    mtl::Buffer buffer = s_Device.NewBuffer(64);
    // The third value is the buffer index, and engine stream 0 arrives there as 1. Sends to other
    // indices are left out.
    auto sentToStream1 = [&] {
        size_t count = 0;
        for (const mtl::TraceEntry& entry : Trace().Entries())
            count += std::strcmp(entry.call, "setVertexBuffer:offset:atIndex:") == 0 && entry.values[2] == 1;
        return count;
    };
    // There is no draw in this test to open a render pass, so it is opened here before buffers are
    // set.
    EnsureRenderPassMTL();
    Gfx().SetVertexBuffer(buffer, 0, 0);
    Gfx().SetVertexBuffer(buffer, 0, 0);
    EXPECT_EQ(sentToStream1(), 1u);
    Gfx().SetVertexBuffer(buffer, 16, 0);
    EXPECT_EQ(sentToStream1(), 2u);
    // The device now forgets what it sent, so the same buffer and offset must go out a third time.
    Gfx().InvalidateState();
    Gfx().SetVertexBuffer(buffer, 16, 0);
    EXPECT_EQ(sentToStream1(), 3u);
}

TEST_F(MetalDeviceTest, ADrawWithoutADepthStateUsesTheDefaultsAndFailedProgramsSkipTheirDraws)
{
    // Made before the first draw so that it covers the messages of the whole test.
    LogMessageCapture log;
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    Draw(Gfx(), *vbo);
    // Asks for the state the draw should have used: writes on, compare less. Had the draw made
    // another one, this lookup would add a second and the count below would be 2.
    auto* depth = mtl::As<mtl::DepthStencilStateObject>(
        Gfx().GetDepthStencilState([&] {
            GfxDeviceMetal::DepthStencilKey key;
            GfxDepthState defaults;
            defaults.depthWrite = 1;
            defaults.depthFunc = kFuncLess;
            key.depth = static_cast<const MetalDepthState*>(Gfx().CreateDepthState(defaults));
            return key;
        }()));
    EXPECT_EQ(Gfx().GetDepthStencilStateCount(), 1u) << "the draw made the default depth state";
    EXPECT_EQ(depth->description.depthCompareFunction, uint32_t(mtl::kCompareFunctionLess));
    EXPECT_TRUE(depth->description.depthWriteEnabled);

    // A fragment program whose text does not parse: its draws are skipped, told once.
    GpuProgramMetal* broken = GpuProgramMetal::CreateFromSource("metal_fs\nfragment nonsense(");
    m_OwnedPrograms.push_back(broken);
    // Creation still returns an object for text that does not parse; the failure shows here.
    EXPECT_FALSE(broken->IsSupported());
    GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Vertex, broken};
    const ProgramParamSet* params[kShaderTypeCount] = {nullptr, &m_VertexParams, &m_FragmentParams};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, m_VertexValues, m_FragmentValues};
    Gfx().SetShadersThreadable(programs, params, buffers);
    // The first draw is already recorded, so the skipped draws are measured against this count and
    // not against zero.
    const size_t draws = CommandCount(mtl::CommandKind::DrawIndexedPrimitives);
    Draw(Gfx(), *vbo);
    Draw(Gfx(), *vbo);
    EXPECT_EQ(CommandCount(mtl::CommandKind::DrawIndexedPrimitives), draws);
    EXPECT_EQ(log.CountContaining("a program failed to build"), 1u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalDeviceTest, ANilClassMakesNilObjectsWhoseCallsDoNothing)
{
    mtl::Bundle::Framework().HideClass("MTLRenderPipelineDescriptor");
    // Loaded again so that the hidden class is looked up anew and comes back nil.
    LoadMetalClasses();
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    Draw(Gfx(), *vbo);
    EXPECT_EQ(Trace().Count("newRenderPipelineStateWithDescriptor:error:"), 0u) << "a nil descriptor makes nothing";
    EXPECT_EQ(CommandCount(mtl::CommandKind::DrawIndexedPrimitives), 0u);
    // The framework and the loaded classes are reached through globals, so both are restored for
    // later tests. The order matters: loading before the classes are shown would fetch nil again.
    mtl::Bundle::Framework().ShowAllClasses();
    LoadMetalClasses();
    Gfx().DeleteVBO(vbo);
}
}  // namespace metaltest
