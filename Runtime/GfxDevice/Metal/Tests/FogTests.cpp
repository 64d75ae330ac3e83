/*
 * Checks fog for programs that come as Metal text, from the patch to the draw. Patching inserts
 * the fog into the source, a program keeps one compiled variant for each fog mode, the device
 * writes fog values as 32-byte records into a buffer, and a draw binds both the variant and the
 * current record. The first test works on text alone; the others use the device, and its buffer
 * offset moves with each changed fog value, so expected offsets depend on how many changes came
 * before.
 */
#include <cstring>

#include "Platform/Metal/Language/GlslTranslator.h"
#include "Platform/Metal/Language/Program.h"
#include "Runtime/GfxDevice/Metal/MetalFogPatch.h"
#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"
#include "Runtime/Math/FloatToHalfConverter.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace metaltest
{
namespace
{
// A flat colour as shader assets carry it, with a second return the fog must not reach.
const char kFogVertex[] = "metal_vs\n"
                          "#include <metal_stdlib>\n"
                          "using namespace metal;\n"
                          "struct xlatMtlShaderInput {\n  float4 _glesVertex [[attribute(0)]];\n};\n"
                          "struct xlatMtlShaderOutput {\n  float4 gl_Position [[position]];\n  half4 xlv_COLOR0;\n};\n"
                          "struct xlatMtlShaderUniform {\n  float4x4 glstate_matrix_mvp;\n  float4 _Color;\n};\n"
                          "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                          "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n{\n"
                          "  xlatMtlShaderOutput _mtl_o;\n"
                          "  _mtl_o.gl_Position = (_mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex);\n"
                          "  _mtl_o.xlv_COLOR0 = half4(_mtl_u._Color);\n"
                          "  if (_mtl_u._Color.a < 0.0)\n  {\n    return _mtl_o;\n  }\n"
                          "  return _mtl_o;\n}\n";

// The fragment program reads the one varying that the vertex program writes. Patching has to
// extend both structs alike, or the pair no longer links.
const char kFogFragment[] = "metal_fs\n"
                            "#include <metal_stdlib>\n"
                            "using namespace metal;\n"
                            "struct xlatMtlShaderInput {\n  half4 xlv_COLOR0;\n};\n"
                            "struct xlatMtlShaderOutput {\n  half4 _glesFragData_0 [[color(0)]];\n};\n"
                            "struct xlatMtlShaderUniform {\n  float4 _Color;\n};\n"
                            "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                            "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n{\n"
                            "  xlatMtlShaderOutput _mtl_o;\n"
                            "  _mtl_o._glesFragData_0 = _mtl_i.xlv_COLOR0;\n"
                            "  return _mtl_o;\n}\n";

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Searching goes on one character after each hit, so overlapping matches would count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Returns an empty string on success, so callers compare with "" and see the diagnostic and the
// source when it fails.
std::string Translate(const std::string& text, msl::GlslShader& shader)
{
    msl::Module module;
    msl::Diagnostic error;
    // The first nine characters, "metal_vs" or "metal_fs" and the line end, mark the stage and are
    // not Metal source, so the compiler gets the text after them.
    if (!msl::CompileProgram(text.substr(9), module, error) ||
        !msl::TranslateToGlsl(module, module.FindDefinition("xlatMtlMain"), shader, error))
        return error.Format() + "\n" + text;
    return std::string();
}

class MetalFogTest : public MetalDeviceTest
{
protected:
    void TearDown() override
    {
        // Both pointers are null in tests that never bind the programs, and deleting null does
        // nothing. The programs go before the base TearDown.
        delete m_FogVertex;
        delete m_FogFragment;
        MetalDeviceTest::TearDown();
    }

    void BindFogPrograms()
    {
        // The programs are made at the first call and reused after it, so their fog variants
        // survive a second binding.
        if (m_FogVertex == nullptr)
        {
            m_FogVertex = GpuProgramMetal::CreateFromSource(kFogVertex);
            m_FogFragment = GpuProgramMetal::CreateFromSource(kFogFragment);
            MakeParams(m_VertexParams, true);
            MakeParams(m_FragmentParams, false);
        }
        // The first slot stays empty; the vertex program sits in the second and the fragment
        // program in the third, and params and buffers follow the same order.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_FogVertex, m_FogFragment};
        const ProgramParamSet* params[kShaderTypeCount] = {nullptr, &m_VertexParams, &m_FragmentParams};
        const uint8_t* buffers[kShaderTypeCount] = {nullptr, m_VertexValues, m_FragmentValues};
        Gfx().SetShadersThreadable(programs, params, buffers);
    }
    static GfxFogParams Fog(int mode, float start, float end, float density, const ColorRGBA& color)
    {
        GfxFogParams fog;
        fog.mode = mode;
        fog.start = start;
        fog.end = end;
        fog.density = density;
        fog.color = color;
        return fog;
    }
    // Points at the record in use: four float parameters, then the colour as four halves from byte
    // 16. SetFog with changed values moves the offset, so call this again afterwards instead of
    // keeping the pointer.
    const float* Record() const
    {
        return reinterpret_cast<const float*>(static_cast<const uint8_t*>(Gfx().GetFogConstantBuffer().Contents()) +
                                              Gfx().GetFogBufferOffset());
    }
    // Record() is const and needs a const accessor. Declaring one here hides the base class's
    // Gfx(), which the using declaration brings back.
    const GfxDeviceMetal& Gfx() const { return *m_Gfx; }
    using MetalDeviceTest::Gfx;

    GpuProgramMetal* m_FogVertex = nullptr;
    GpuProgramMetal* m_FogFragment = nullptr;
};

TEST(MetalFogPatch, OnlyTheFirstReturnGetsTheFogAndThePatchedPairLinks)
{
    msl::GlslShader plainVertex, plainFragment;
    // The unpatched program has to translate first, so that a failure further down can be put down
    // to the patch.
    ASSERT_EQ(Translate(kFogVertex, plainVertex), "");
    testsupport::HeadlessGLContext gl(testsupport::HeadlessGLContext::Options{3, 0, 0});
    for (int mode = 1; mode <= 3; ++mode)
    {
        std::string vertex = kFogVertex;
        ASSERT_TRUE(PatchVertexProgramForFog(vertex, mode)) << mode;
        EXPECT_EQ(Count(vertex, "_mtl_o.fogVar = saturate"), 1u) << mode;
        // The searched return has four spaces before it, which matches only the one inside the
        // braces; the final return has two.
        EXPECT_LT(vertex.find("_mtl_o.fogVar = saturate"), vertex.find("    return _mtl_o;")) << "before the first";
        EXPECT_NE(vertex.find(", constant metalFogStruct& _mtl_fog [[buffer(6)]], constant xlatMtlShaderUniform&"),
                  std::string::npos);
        // Only mode 3 squares the fog value, as in the generated programs.
        EXPECT_EQ(Count(vertex, "_patchFog = _patchFog * _patchFog;"), mode == 3 ? 1u : 0u);
        std::string fragment = kFogFragment;
        ASSERT_TRUE(PatchFragmentProgramForFog(fragment));
        EXPECT_NE(fragment.find("  half fogVar;\n};"), std::string::npos);
        msl::GlslShader v, f;
        ASSERT_EQ(Translate(vertex, v), "");
        ASSERT_EQ(Translate(fragment, f), "");
        if (!gl.IsValid())
            continue;
        std::string log;
        EXPECT_TRUE(gl.CompileAndLink(v.source, f.source, log)) << log << "\n" << v.source << "\n" << f.source;
    }
    // The patch needs the position's attribute to find the depth. Exactly its 12 characters are
    // removed, and the patch has to report failure.
    std::string noPosition = kFogVertex;
    noPosition.replace(noPosition.find("[[position]]"), 12, "");
    EXPECT_FALSE(PatchVertexProgramForFog(noPosition, 1));
    std::string noUniforms = kFogFragment;
    // The fog buffer parameter goes in front of the constant uniform parameter. Changing that
    // address space takes away the text the patch looks for.
    noUniforms.replace(noUniforms.find("constant xlatMtlShaderUniform&"), 9, "device  ");
    EXPECT_FALSE(PatchFragmentProgramForFog(noUniforms));
}

TEST_F(MetalFogTest, FogVariantsAreMadeOncePerModeAndAFailedOneFallsBackForGood)
{
    auto* fragment = GpuProgramMetal::CreateFromSource(kFogFragment);
    // Taken after the program was created, so the count covers only what the fog variants add.
    const size_t compiles = Trace().Count("newLibraryWithSource:options:error:");
    const mtl::Function plain = fragment->GetFunctionForFog(0);
    EXPECT_EQ(fragment->GetFunctionForFog(-1), plain);
    EXPECT_EQ(Trace().Count("newLibraryWithSource:options:error:"), compiles) << "no fog compiles nothing";
    const mtl::Function linear = fragment->GetFunctionForFog(1);
    const mtl::Function exp2 = fragment->GetFunctionForFog(3);
    EXPECT_NE(linear, plain);
    EXPECT_NE(exp2, linear) << "each mode compiles its own";
    EXPECT_EQ(fragment->GetFunctionForFog(1), linear);
    // Modes 1 and 3 add one compile each; asking for mode 1 again adds none.
    EXPECT_EQ(Trace().Count("newLibraryWithSource:options:error:"), compiles + 2);
    delete fragment;

    std::string text = kFogVertex;
    // The spaces inside the brackets are legal Metal, so the program itself still compiles. The
    // patch looks for the exact spelling and does not find it, which makes mode 2 fall back to the
    // plain function.
    text.replace(text.find(" [[position]]"), 13, " [[ position ]]");
    auto* vertex = GpuProgramMetal::CreateFromSource(text);
    ASSERT_TRUE(vertex->IsSupported());
    EXPECT_EQ(vertex->GetFunctionForFog(2), vertex->GetFunctionForFog(0)) << "the patch finds no position";
    // One bit for each mode: 1 << 2 is 4, so only mode 2 is marked as failed.
    EXPECT_EQ(vertex->GetFailedVariants(), 4u);
    const size_t after = Trace().Count("newLibraryWithSource:options:error:");
    EXPECT_EQ(vertex->GetFunctionForFog(2), vertex->GetFunctionForFog(0));
    EXPECT_EQ(Trace().Count("newLibraryWithSource:options:error:"), after) << "never tried again";
    delete vertex;
}

TEST_F(MetalFogTest, FogRecordsAreWrittenOnlyForChangedValues)
{
    // Offsets below are measured from here, 32 bytes for each record written.
    const int start = Gfx().GetFogBufferOffset();
    Gfx().SetFog(Fog(1, 10.0f, 10.0f, 0.5f, ColorRGBA(0.5f, 0.25f, 1.0f, 1.0f)));
    EXPECT_EQ(Gfx().GetFogBufferOffset(), start + 32);
    const float* record = Record();
    // The first two parameters are the density times a fixed factor, one for mode 3 and one for
    // mode 2. They are filled in although the mode here is linear.
    EXPECT_FLOAT_EQ(record[0], 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(record[1], 0.5f * 1.442695f);
    // The slope is -1 / (end - start), which has no value when both are 10. Both linear parameters
    // are 0 instead of a division by zero.
    EXPECT_EQ(record[2], 0.0f) << "start = end: the fog is 0 everywhere, the fog colour";
    EXPECT_EQ(record[3], 0.0f);
    uint16_t halves[4];
    // Four halves take 8 bytes and begin after the four floats, at byte 16.
    std::memcpy(halves, record + 4, 8);
    EXPECT_EQ(halves[1], FloatToHalfConverter::Convert(0.25f));
    EXPECT_EQ(Gfx().GetBuiltinParamValues().GetVectorParam(117).x, record[0]) << "_glesFogParams";
    EXPECT_EQ(Gfx().GetBuiltinParamValues().GetVectorParam(116).y, 0.25f) << "_glesFogColor";

    Gfx().SetFog(Fog(1, 10.0f, 10.0f, 0.5f, ColorRGBA(0.5f, 0.25f, 1.0f, 1.0f)));
    EXPECT_EQ(Gfx().GetFogBufferOffset(), start + 32) << "equal values: one record";
    Gfx().SetFog(Fog(1, 10.0f, 10.0f, 0.5f, ColorRGBA(0.5f, 0.25f, 0.0f, 1.0f)));
    EXPECT_EQ(Gfx().GetFogBufferOffset(), start + 64) << "the colour alone";
    Gfx().SetFog(Fog(1, 0.0f, 20.0f, 0.5f, ColorRGBA(0.5f, 0.25f, 0.0f, 1.0f)));
    // With start 0 and end 20 the parameters are -1/20 and 20/20. At depth 5 the fog value is 5 *
    // -0.05 + 1 = 0.75, and it reaches 0 at depth 20.
    EXPECT_FLOAT_EQ(Record()[2], -1.0f / 20.0f);
    EXPECT_FLOAT_EQ(Record()[3], 1.0f);
    Gfx().DisableFog();
    EXPECT_EQ(Gfx().GetFogParams().mode, 0);
    // Three changes make 96 bytes; the offset would be 128 had DisableFog written a record.
    EXPECT_EQ(Gfx().GetFogBufferOffset(), start + 96) << "turning fog off writes nothing";
}

TEST_F(MetalFogTest, TheRecordAfterTheLastWritesAtTheStartOfABufferTheGPUIsDoneWith)
{
    // Frame 1 (the fixture's) has not completed: the 1024th change wraps into a new buffer.
    const mtl::Buffer first = Gfx().GetFogConstantBuffer();
    // Each density differs from the one before, so each call writes a record: 1023 * 32 = 32736.
    // One more record would start at 32768, and that is where the buffer ends.
    for (int change = 1; change <= 1023; ++change)
        Gfx().SetFog(Fog(2, 0, 1, float(change), ColorRGBA(1, 1, 1, 1)));
    EXPECT_EQ(Gfx().GetFogBufferOffset(), 32736);
    Gfx().SetFog(Fog(2, 0, 1, 1024.0f, ColorRGBA(1, 1, 1, 1)));
    EXPECT_EQ(Gfx().GetFogBufferOffset(), 0);
    EXPECT_NE(Gfx().GetFogConstantBuffer(), first) << "frame 1 may still read the old records";
    EXPECT_FLOAT_EQ(Record()[1], 1024.0f * 1.442695f);

    // Once the frames that used it are done, the buffer is written over in place.
    const mtl::Buffer second = Gfx().GetFogConstantBuffer();
    // Marks frame 1 as finished, so no frame still reads the second buffer. From offset 0, 1024
    // more changes run to the end and back to 0 without needing a third buffer.
    FrameCompletedMTL(1);
    for (int change = 1; change <= 1024; ++change)
        Gfx().SetFog(Fog(3, 0, 1, float(change), ColorRGBA(1, 1, 1, 1)));
    EXPECT_EQ(Gfx().GetFogBufferOffset(), 0);
    EXPECT_EQ(Gfx().GetFogConstantBuffer(), second);
}

TEST_F(MetalFogTest, ProgramsDrawnInFogUseTheirVariantAndTheRecordInUse)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    // Fog is set before the programs are bound and drawn, and mode 1 is the variant that both
    // stages are expected to use.
    Gfx().SetFog(Fog(1, 0.0f, 10.0f, 0.0f, ColorRGBA(1, 0, 0, 1)));
    BindFogPrograms();
    vbo->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const mtl::Command* pipeline = LastCommand(mtl::CommandKind::SetRenderPipelineState);
    ASSERT_NE(pipeline, nullptr);
    const auto* state = static_cast<const mtl::RenderPipelineStateObject*>(pipeline->object.Get());
    // Asking for mode 1 again returns the variant already made for the draw, so the two can be
    // compared directly.
    EXPECT_EQ(state->description.vertexFunction, m_FogVertex->GetFunctionForFog(1).GetRef());
    EXPECT_NE(state->description.fragmentFunction, m_FogFragment->GetFunctionForFog(0).GetRef());
    const mtl::Command* fragmentFog = LastCommand(mtl::CommandKind::SetFragmentBuffer);
    ASSERT_NE(fragmentFog, nullptr);
    EXPECT_EQ(fragmentFog->values[1], 1u);
    // The fragment stage is bound 16 bytes into the record, where the colour begins; the four
    // parameters before it serve the vertex stage.
    EXPECT_EQ(fragmentFog->values[0], uint64_t(Gfx().GetFogBufferOffset()) + 16);

    // Generated programs compute their own fog: no variant, no fog buffer.
    const size_t bound = CommandCount(mtl::CommandKind::SetFragmentBuffer);
    GpuProgram* none[kShaderTypeCount] = {};
    const ProgramParamSet* noParams[kShaderTypeCount] = {};
    const uint8_t* noBuffers[kShaderTypeCount] = {};
    Gfx().SetShadersThreadable(none, noParams, noBuffers);
    vbo->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(CommandCount(mtl::CommandKind::SetFragmentBuffer), bound + 1) << "the generated block alone";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}
}  // namespace
}  // namespace metaltest
