/*
 * Checks the values the device keeps between draws and how they reach the constant memory that
 * shaders read. Constants live in a ring of four buffers: a layout reserves a part for each stage,
 * the parts are filled, and committing a draw moves on to a new block that starts with the old
 * values. A buffer may be reused only after the frame that used it is reported complete. Parameter
 * sets built by hand here must give the same offsets as the structs in the shader sources.
 */
#include <cstring>

#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Math/FloatToHalfConverter.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace metaltest
{
TEST_F(MetalDeviceTest, DeviceOperationsKeepTheirValuesAsTheDrawsReadThem)
{
    Matrix4x4f world;
    world.SetIdentity();
    // Elements 12 and 13 are the x and y translation. The world matrix is set before the view on
    // purpose, to show that setting the view resets it; code that needs both has to set the view
    // first.
    world[12] = 5.0f;
    Gfx().SetWorldMatrix(world);
    Matrix4x4f view;
    view.SetIdentity();
    view[13] = 2.0f;
    Gfx().SetViewMatrix(view);
    EXPECT_EQ(Gfx().GetWorldMatrix()[12], 0.0f) << "a new view resets the world matrix";
    // With the world matrix back at identity, the product is the view alone, so its 2 shows
    // unchanged.
    EXPECT_EQ(Gfx().GetWorldViewMatrix()[13], 2.0f);

    const float color[4] = {1, 1, 1, 0.5f};
    // Shininess is limited to 0 to 1 and scaled by 128, so 2 gives 128 and -1 gives 0.
    Gfx().SetMaterial(color, color, color, color, 2.0f);
    EXPECT_EQ(*Gfx().GetMaterialShininess(), 128.0f);
    Gfx().SetMaterial(color, color, color, color, -1.0f);
    EXPECT_EQ(*Gfx().GetMaterialShininess(), 0.0f);

    VertexLight light;
    light.color = ColorRGBA(1, 1, 1, 1);
    // All eight slots are filled first, so lowering the count to 3 must actively empty slots 3 to
    // 7: colour 0, and a position with z of 1. Otherwise a shader that reads all eight would still
    // see the old lights.
    for (int i = 0; i < 8; ++i)
        Gfx().SetLight(i, light);
    Gfx().SetLightCount(3);
    EXPECT_EQ(Gfx().GetLightCount(), 3);
    EXPECT_NE(Gfx().GetBuiltinParamValues().GetVectorParam(kBuiltinVectorLightColor0 + 2).x, 0.0f);
    EXPECT_EQ(Gfx().GetBuiltinParamValues().GetVectorParam(kBuiltinVectorLightColor0 + 3).x, 0.0f);
    EXPECT_EQ(Gfx().GetBuiltinParamValues().GetVectorParam(kBuiltinVectorLightPosition0 + 7).z, 1.0f);
    // A count above the eight slots is cut to 8.
    Gfx().SetLightCount(12);
    EXPECT_EQ(Gfx().GetLightCount(), 8);

    Matrix4x4f projective;
    projective.SetIdentity();
    // Element 3 lies in the bottom row, so the transformed w depends on x and the coordinates need
    // a divide. A cube texture is still reported as not projected, a 2D one as projected.
    projective[3] = 0.5f;
    Gfx().SetTextureTransform(0, kTexDimCube, kTexGenDisabled, false, projective);
    EXPECT_EQ(Gfx().GetTextureUnit(0).projected, 0);
    Gfx().SetTextureTransform(0, kTexDim2D, kTexGenDisabled, false, projective);
    EXPECT_EQ(Gfx().GetTextureUnit(0).projected, 1);

    // The calls above may have set flags, so they are cleared to leave only what the next setter
    // does.
    Gfx().ClearDirtyFlags();
    Gfx().SetInvertProjectionMatrix(false);
    EXPECT_FALSE(Gfx().IsRasterDirty()) << "the current value changes nothing";
    // Flipping the projection marks both raster and depth-stencil state for rebuilding, and the
    // sign in the projection parameters turns to -1.
    Gfx().SetInvertProjectionMatrix(true);
    EXPECT_TRUE(Gfx().IsRasterDirty());
    EXPECT_TRUE(Gfx().IsDepthStencilDirty());
    EXPECT_EQ(Gfx().GetBuiltinParamValues().GetVectorParam(kBuiltinVectorProjectionParams).x, -1.0f);
}

TEST_F(MetalDeviceTest, TheConstantRingLaysOutBlocksAndMovesOnOnlyToCompletedBuffers)
{
    MetalConstantRing& ring = Gfx().GetConstantRing();
    ring.BeginLayout();
    // 2 x 1424 is 2848, and the block takes 2880, the next multiple of 64. The second stage
    // follows right behind the first, at 1424.
    ring.Reserve(1, 1424);
    ring.Reserve(2, 1424);
    ring.EndLayout();
    EXPECT_EQ(ring.Pending(), 2880);
    EXPECT_EQ(ring.StageOffset(2), 1424);
    const int32_t used = ring.Used();
    // Although no draw was committed, a new layout starts behind the pending block, since that
    // memory may already be in use.
    ring.BeginLayout();
    EXPECT_EQ(ring.Used(), used + 2880) << "the old block is skipped, not overwritten";

    // Frame 1 holds buffer 1; with room for less than a block the ring moves to buffer 2.
    const int32_t first = ring.CurrentIndex();
    // Only 100 bytes are left, so a block of 2880 can't fit and the layout starts at offset 0 of
    // the next buffer. The index wraps from 3 to 0.
    ring.SetUsedForTest(0x80000 - 100);
    ring.BeginLayout();
    ring.Reserve(1, 2880);
    ring.EndLayout();
    EXPECT_EQ(ring.CurrentIndex(), (first + 1) % 4);
    EXPECT_EQ(ring.Used(), 0);

    // Going round: a buffer whose frame has completed is reused, one still in flight is replaced.
    mtl::Buffer madeAt[4];
    // Each new frame index moves on by one buffer, so frames 10 to 13 visit all four and frame 14
    // is back at the buffer of frame 10.
    for (int frame = 10; frame < 14; ++frame)
    {
        Gfx().SetFrameIndex(frame);
        madeAt[frame - 10] = ring.CurrentBuffer();
    }
    // Only frame 10 is done, so frame 14 may take its buffer again. Frame 15 meets the buffer of
    // frame 11, still in flight, and gets a different one.
    Gfx().SetCompletedFrameIndex(10);
    Gfx().SetFrameIndex(14);
    EXPECT_EQ(ring.CurrentBuffer(), madeAt[0]);
    Gfx().SetFrameIndex(15);
    EXPECT_NE(ring.CurrentBuffer(), madeAt[1]);
    EXPECT_EQ(ring.CurrentBuffer().Label(), "ConstBuffer_15");

    // A buffer replaced while in flight is put aside and comes back once its frame is done.
    const size_t made = Trace().Count("newBufferWithLength:options:");
    // Frames 16 and 17 come round to the buffers of frames 12 and 13, now complete. Frames 18 and
    // 19 come round to those of 14 and 15, still in flight, and have to be served from the buffers
    // put aside earlier.
    Gfx().SetCompletedFrameIndex(13);
    for (int frame = 16; frame < 20; ++frame)
        Gfx().SetFrameIndex(frame);
    EXPECT_EQ(Trace().Count("newBufferWithLength:options:"), made) << "no buffer is made for frames 16 to 19";
    EXPECT_EQ(ring.CurrentBuffer().Label(), "ConstBuffer_19");
}

TEST_F(MetalDeviceTest, TheConstantRingCarriesOnlyTheStretchesALayoutReads)
{
    MetalConstantRing& ring = Gfx().GetConstantRing();
    // A range is an offset and a length, so the vertex stage reads bytes 0 to 15 and 96 to 111,
    // and the fragment stage 32 to 47 of its own part.
    const std::vector<MetalBlockRange> vertexReads = {{0, 16}, {96, 16}};
    const std::vector<MetalBlockRange> fragmentReads = {{32, 16}};
    // The stretches belong to one layout and are dropped by the next, so they are given again each
    // time, after EndLayout.
    auto layOut = [&] {
        ring.BeginLayout();
        ring.Reserve(1, 128);
        ring.Reserve(2, 64);
        ring.EndLayout();
        ring.CarryOnly(1, vertexReads);
        ring.CarryOnly(2, fragmentReads);
    };
    // Within one buffer and across the move to the next: the read stretches arrive, nothing else.
    for (const int32_t startAt : {0, 0x80000 - 300})
    {
        layOut();
        ring.SetUsedForTest(startAt);
        // The parts lie side by side, 128 + 64 = 192 bytes, so one call fills both stages.
        std::memset(ring.StageBlock(1), 0xAB, 192);
        ring.CommitDraw();
        EXPECT_EQ(ring.Used(), startAt == 0 ? 192 : 0) << "past the end the next block starts the next buffer";
        const uint8_t* vertex = ring.StageBlock(1);
        const uint8_t* fragment = ring.StageBlock(2);
        EXPECT_EQ(vertex[0], 0xAB);
        EXPECT_EQ(vertex[111], 0xAB);
        EXPECT_EQ(fragment[32], 0xAB);
        EXPECT_EQ(fragment[47], 0xAB);
        EXPECT_NE(vertex[16], 0xAB) << "between the read stretches";
        EXPECT_NE(fragment[0], 0xAB) << "before the fragment part's read stretch";
    }
    // A later layout without stretches carries the whole block again.
    ring.BeginLayout();
    ring.Reserve(1, 128);
    ring.EndLayout();
    std::memset(ring.StageBlock(1), 0xCD, 128);
    ring.CommitDraw();
    EXPECT_EQ(ring.StageBlock(1)[16], 0xCD);
    EXPECT_EQ(ring.StageBlock(1)[127], 0xCD);
}

TEST_F(MetalDeviceTest, BuiltinMatricesAreWrittenOnlyWhereTheProgramReadsThem)
{
    const float red[4] = {1, 0, 0, 1};
    BindFlatColor(red);
    Matrix4x4f identity;
    identity.SetIdentity();
    // With projection and view at identity the combined matrix equals the world matrix, so its
    // first element must be 2. The world matrix comes last because setting the view would reset
    // it.
    Gfx().SetProjectionMatrix(identity);
    Gfx().SetViewMatrix(identity);
    Matrix4x4f world;
    world.SetIdentity();
    world[0] = 2.0f;
    Gfx().SetWorldMatrix(world);
    // Writes the built-in matrices into the pending block and commits it.
    Gfx().SetupDrawState(false);
    // The block of the draw just committed lies one block back.
    MetalConstantRing& ring = Gfx().GetConstantRing();
    const auto* contents = static_cast<const uint8_t*>(ring.CurrentBuffer().Contents());
    // Used() already marks the start of the next block and Pending() is the length of one, so the
    // difference is where the drawn block begins.
    const uint8_t* drawn = contents + ring.Used() - ring.Pending();
    float mvp[16];
    std::memcpy(mvp, drawn + ring.StageOffset(1), sizeof(mvp));
    EXPECT_EQ(mvp[0], 2.0f);
    float colorValue[4];
    // The colour sits right behind the 64-byte matrix. Writing the matrix must not spill over into
    // it.
    std::memcpy(colorValue, drawn + ring.StageOffset(1) + 64, sizeof(colorValue));
    EXPECT_EQ(colorValue[0], 1.0f) << "the stream's value stays";
    // The fragment program reads no matrix: its 16 bytes hold only its colour.
    float fragment[4];
    std::memcpy(fragment, drawn + ring.StageOffset(2), sizeof(fragment));
    EXPECT_EQ(fragment[0], 1.0f);
    EXPECT_EQ(fragment[3], 1.0f);
    // The next draw starts from the same values.
    EXPECT_EQ(std::memcmp(drawn, contents + ring.Used(), size_t(ring.Pending())), 0);
}

TEST_F(MetalDeviceTest, ATextureUnitPastTheCountGetsTheIdentity)
{
    const char source[] = "metal_vs\nstruct I { float4 p [[attribute(0)]]; };\nstruct O { float4 p [[position]]; };\n"
                          "struct U { float4x4 glstate_matrix_texture0; float4x4 glstate_matrix_texture1; };\n"
                          "vertex O xlatMtlMain(I i [[stage_in]], constant U& u [[buffer(0)]])"
                          "{ O o; o.p = u.glstate_matrix_texture1 * u.glstate_matrix_texture0 * i.p; return o; }";
    GpuProgramMetal* vertex = GpuProgramMetal::CreateFromSource(source);
    m_OwnedPrograms.push_back(vertex);
    ASSERT_TRUE(vertex->IsSupported());
    ProgramParamSet params;
    params.GetConstantBuffers().resize(1);
    // Two matrices of 64 bytes each, at offsets 0 and 64.
    params.GetConstantBuffers()[0].size = 128;
    params.AddMatrixParam(0, 0, "glstate_matrix_texture0", 4, 4, 0, nullptr);
    params.AddMatrixParam(64, 0, "glstate_matrix_texture1", 4, 4, 0, nullptr);
    params.MakeReady();
    GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex};
    const ProgramParamSet* sets[kShaderTypeCount] = {nullptr, &params};
    // No value streams are needed: the device supplies both matrices from its texture units.
    const uint8_t* buffers[kShaderTypeCount] = {};
    Gfx().SetShadersThreadable(programs, sets, buffers);
    Matrix4x4f scaled;
    scaled.SetIdentity();
    scaled[0] = 3.0f;
    // Both units get the scale of 3, so an identity in unit 1 can only come from the count of 1
    // and not from a unit that was never set.
    Gfx().SetTextureTransform(0, kTexDim2D, kTexGenDisabled, false, scaled);
    Gfx().SetTextureTransform(1, kTexDim2D, kTexGenDisabled, false, scaled);
    Gfx().SetTextureUnitCount(1);
    Gfx().SetupDrawState(false);
    MetalConstantRing& ring = Gfx().GetConstantRing();
    const auto* drawn = static_cast<const uint8_t*>(ring.CurrentBuffer().Contents()) + ring.Used() - ring.Pending();
    float unit0[16], unit1[16];
    std::memcpy(unit0, drawn, 64);
    std::memcpy(unit1, drawn + 64, 64);
    EXPECT_EQ(unit0[0], 3.0f);
    EXPECT_EQ(unit1[0], 1.0f) << "unit 1 is not in use";
}

TEST_F(MetalDeviceTest, ProgramTagsPickTheStageAndEveryFogModeDrawsThePlainFunction)
{
    GpuProgramMetal* fragment = GpuProgramMetal::CreateFromSource(kFragmentProgram);
    std::string other = kFragmentProgram;
    // The tag is eight characters long, so the replacement leaves the line break and the shader as
    // they were. A tag that is not known is treated as a fragment program, stage 2.
    other.replace(0, 8, "abcdefgh");
    GpuProgramMetal* untagged = GpuProgramMetal::CreateFromSource(other);
    GpuProgramMetal* vertex = GpuProgramMetal::CreateFromSource(kVertexProgram);
    m_OwnedPrograms.insert(m_OwnedPrograms.end(), {fragment, untagged, vertex});
    EXPECT_EQ(fragment->GetStage(), 2);
    EXPECT_EQ(untagged->GetStage(), 2);
    EXPECT_EQ(vertex->GetStage(), 1);
    EXPECT_TRUE(untagged->IsSupported());
    // The list includes the negative mode -1, which must return the plain function as well.
    for (int mode : {-1, 0, 1, 3})
        EXPECT_EQ(fragment->GetFunctionForFog(mode), fragment->GetFunctionForFog(0)) << mode;
    // One compilation for each of the three programs; asking for a fog mode adds none.
    EXPECT_EQ(Trace().Count("newLibraryWithSource:options:error:"), 3u) << "no compilation per fog mode";
}

TEST_F(MetalDeviceTest, TheParameterStreamIsReadByItsLayoutAndRefusedWhereItDoesNotFit)
{
    LogMessageCapture log;
    // After the matrix and the vector the small fields pack tightly: booleans at 80 and 81, the
    // short at 82, halves at 84 and 86. That makes 88 bytes, rounded up to 96 by the 16-byte
    // alignment of the struct.
    const char source[] = "metal_fs\nstruct O { half4 c [[color(0)]]; };\n"
                          "struct U { float4x4 m; float4 v; bool b; bool b2; short s; half h; half h2; };\n"
                          "fragment O xlatMtlMain(constant U& u [[buffer(0)]]) { O o; o.c = half4(u.v); return o; }";
    GpuProgramMetal* program = GpuProgramMetal::CreateFromSource(source);
    m_OwnedPrograms.push_back(program);
    ASSERT_TRUE(program->IsSupported());
    ProgramParamSet params;
    params.GetConstantBuffers().resize(1);
    params.GetConstantBuffers()[0].size = 96;
    params.AddMatrixParam(0, 0, "_M", 4, 4, 0, nullptr);
    params.AddVectorParam(64, 0, 4, "_V", 0, nullptr);
    // The second argument gives the type, as the struct shows: 0 is float, 2 boolean, 3 half and 4
    // short. The first is the byte offset, the third the number of components.
    params.AddVectorParam(80, 2, 2, "_B", 0, nullptr);
    params.AddVectorParam(82, 4, 1, "_S", 0, nullptr);
    params.AddVectorParam(84, 3, 2, "_H", 0, nullptr);
    params.MakeReady();
    // In the stream the matrix takes a 4-byte count and 64 bytes of floats, and each of the four
    // vectors a full 16 bytes whatever its type or size: 132 bytes in all.
    ASSERT_EQ(params.GetValueBufferSize(), 68 + 4 * 16);
    std::vector<uint8_t> stream(size_t(params.GetValueBufferSize()));
    const std::vector<ProgramValueParam>& list = params.GetConstantBuffers()[0].valueParams;
    // The values in the set's order (sorted by name): the stream follows it.
    size_t position = 0;
    for (const ProgramValueParam& param : list)
    {
        if (!param.IsVector())
        {
            // The count stands in front of the floats, which is why the values start 4 bytes
            // further on and the matrix takes 68.
            const int32_t count = 16;
            std::memcpy(&stream[position], &count, 4);
            for (int i = 0; i < 16; ++i)
            {
                const float value = float(i);
                std::memcpy(&stream[position + 4 + 4 * size_t(i)], &value, 4);
            }
            position += 68;
            continue;
        }
        // The parameter at offset 82 is the short: -2.7 must become -2, where rounding down would
        // give -3. The others get 0.5 and 1.5, both non-zero and so true as booleans.
        const float values[4] = {param.index == 82 ? -2.7f : 0.5f, 1.5f, 0.0f, 0.0f};
        std::memcpy(&stream[position], values, 16);
        position += 16;
    }
    GpuProgram* programs[kShaderTypeCount] = {nullptr, nullptr, program};
    const ProgramParamSet* sets[kShaderTypeCount] = {nullptr, nullptr, &params};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, nullptr, stream.data()};
    Gfx().SetShadersThreadable(programs, sets, buffers);
    // Binding the programs already writes the parameters into the pending block, so it can be read
    // without a draw.
    const uint8_t* block = Gfx().GetConstantRing().StageBlock(2);
    float matrixLast;
    // Byte 60 holds the sixteenth float, so a value of 15 shows that the whole matrix arrived.
    std::memcpy(&matrixLast, block + 60, 4);
    EXPECT_EQ(matrixLast, 15.0f);
    EXPECT_EQ(block[80], 1);
    EXPECT_EQ(block[81], 1) << "booleans take one byte each";
    int16_t shortValue;
    std::memcpy(&shortValue, block + 82, 2);
    EXPECT_EQ(shortValue, -2) << "16-bit integers truncate toward zero";
    uint16_t halves[2];
    std::memcpy(halves, block + 84, 4);
    EXPECT_EQ(halves[0], FloatToHalfConverter::Convert(0.5f));
    EXPECT_EQ(halves[1], FloatToHalfConverter::Convert(1.5f));
    EXPECT_FALSE(log.Contains("bad parameter stream"));

    // A matrix count other than 16, and a stream that ends early, are refused.
    for (size_t cut : {size_t(0), size_t(70)})
    {
        std::vector<uint8_t> bad = stream;
        if (cut == 0)
        {
            const int32_t count = 15;
            size_t matrixAt = 0;
            for (const ProgramValueParam& param : list)
            {
                if (!param.IsVector())
                    break;
                matrixAt += 16;
            }
            std::memcpy(&bad[matrixAt], &count, 4);
            EXPECT_FALSE(program->ApplyParameters(params, bad.data(), int(bad.size())));
        }
        else
            EXPECT_FALSE(program->ApplyParameters(params, bad.data(), int(cut)));
    }
    // Each refused stream logs one message, and the good one before them logged none.
    EXPECT_EQ(log.CountContaining("bad parameter stream"), 2u);
}
}  // namespace metaltest
