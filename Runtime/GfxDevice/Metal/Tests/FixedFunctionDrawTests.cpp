/*
 * Drives the device through its fixed-function path: state is set, the program slots are emptied,
 * a quad is drawn, and the outcome is read from the call trace, the recorded commands, the program
 * counts and the constant ring. Compile and draw counts are running totals over a test, so adding
 * or moving a draw changes the numbers expected after it. The key test draws nothing and asks the
 * device for the key directly. The byte offsets in the last two tests follow the layout of the
 * constant blocks and have to change with it.
 */
#include <cstring>

#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionSource.h"
#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace metaltest
{
namespace
{
class MetalFixedFunctionTest : public MetalDeviceTest
{
protected:
    void TearDown() override
    {
        // The textures are deleted through Gfx(), so this has to come before the base TearDown.
        for (TextureID id : m_Textures)
            Gfx().DeleteTexture(id);
        MetalDeviceTest::TearDown();
    }

    // Empties the program slots, as binding a pass without programs does.
    void BindNoPrograms()
    {
        GpuProgram* programs[kShaderTypeCount] = {};
        const ProgramParamSet* params[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        Gfx().SetShadersThreadable(programs, params, buffers);
    }
    void Draw(VBO& vbo, const VertexChannelBinding& binding = PositionOnly())
    {
        // Two triangles, six indices over the quad's four vertices. Inputs other than the position
        // reach the program only if the caller's binding names them.
        vbo.DrawVBO(binding, 0, 6, kPrimitiveTriangles, 0, 4);
    }
    // Counts libraries, not programs: a vertex and a fragment program compiled from one text add
    // 1.
    size_t Compiles() { return Trace().Count("newLibraryWithSource:options:error:"); }

    // Stages that combine their texture (word) with what came before, their textures and colours.
    void SetStages(const std::vector<uint32_t>& words, const std::vector<TexturePropertyRecord>& records,
                   const std::vector<ColorRGBA>& colors)
    {
        // records and colors need one entry for each word. The combiners live in the fixture
        // rather than on the stack, so the pointer handed to the device still points at them in
        // later draws.
        m_Combiners.count = int(words.size());
        m_Combiners.stages.resize(words.size());
        for (size_t i = 0; i < words.size(); ++i)
            m_Combiners.stages[i].colorCombiner = m_Combiners.stages[i].alphaCombiner = words[i];
        Gfx().SetTextureCombinersThreadable(&m_Combiners, records.data(), colors.data());
    }
    TextureID Texture()
    {
        m_Textures.push_back(Gfx().CreateTextureID());
        // 4 x 4 pixels of 4 bytes make 64 bytes. The id is already in m_Textures, so TearDown
        // deletes it even if the test stops early.
        const std::vector<uint8_t> pixels(16 * 4, 200);
        Gfx().UploadTexture2D(m_Textures.back(), kTexDim2D, pixels.data(), int(pixels.size()), 4, 4, kTexFormatRGBA32,
                              1, 0, 0, 0, 0);
        return m_Textures.back();
    }
    static TexturePropertyRecord Record(TextureID id, int dimension, int texGen = 0, bool identity = true)
    {
        TexturePropertyRecord record;
        record.textureID = id;
        // Dimension, shifted generation mode and identity mark share the one field. The matrix
        // below starts as identity even when the mark is left out; a caller passing false then
        // writes its own values into it.
        record.flags = uint16_t(dimension | texGen << TexturePropertyRecord::kTexGenShift |
                                (identity ? TexturePropertyRecord::kIdentityMatrixFlag : 0));
        record.matrix.SetIdentity();
        return record;
    }
    static float FloatAt(const uint8_t* block, int offset)
    {
        float value;
        // The block is plain bytes, so the value is copied out instead of being read through a
        // cast pointer. The offset counts bytes, not floats.
        std::memcpy(&value, block + offset, 4);
        return value;
    }

    TextureCombiners m_Combiners;
    std::vector<TextureID> m_Textures;
};

// Texture times previous, and previous times the unit's constant colour.
const uint32_t kTextureTimesPrevious = 0x01010100u;
const uint32_t kPreviousTimesConstant = 0x01000102u;

TEST_F(MetalFixedFunctionTest, EachKeyCompilesOnceAndEachCacheMissesOnlyWhatChanged)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    BindNoPrograms();
    Draw(*vbo);
    EXPECT_EQ(Compiles(), 1u) << "both programs from one library";
    Draw(*vbo);
    BindNoPrograms();
    Draw(*vbo);
    EXPECT_EQ(Compiles(), 1u) << "the same key finds both cached";

    GfxBlendState alphaTest;
    alphaTest.alphaTest = kFuncGreater;
    // The alpha test stays on through the lighting step below. That step therefore needs a new
    // vertex program but finds its fragment program cached, which is why the fragment count stays
    // at 2 there.
    Gfx().SetBlendState(Gfx().CreateBlendState(alphaTest), 0.5f);
    BindNoPrograms();
    Draw(*vbo);
    EXPECT_EQ(Compiles(), 2u);
    EXPECT_EQ(Gfx().GetFixedFunctionVertexProgramCount(), 1u) << "the alpha test is the fragment shader's alone";
    EXPECT_EQ(Gfx().GetFixedFunctionFragmentProgramCount(), 2u);

    Gfx().SetLightingFlags(true, false, 0);
    BindNoPrograms();
    Draw(*vbo);
    EXPECT_EQ(Compiles(), 3u);
    EXPECT_EQ(Gfx().GetFixedFunctionVertexProgramCount(), 2u);
    EXPECT_EQ(Gfx().GetFixedFunctionFragmentProgramCount(), 2u) << "lighting is the vertex program's alone";

    // With lighting and alpha test both put back, the key equals the first one again. Nothing
    // compiles, although two other keys were used in between.
    Gfx().SetLightingFlags(false, false, 0);
    Gfx().SetBlendState(Gfx().CreateBlendState(GfxBlendState()), 0.0f);
    BindNoPrograms();
    Draw(*vbo);
    EXPECT_EQ(Compiles(), 3u);
    EXPECT_EQ(CommandCount(mtl::CommandKind::DrawIndexedPrimitives), 6u) << "every draw is drawn";
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalFixedFunctionTest, TheKeyComesFromTheDevicesState)
{
    // The order is chosen so that each light has a different type. The key holds four bits per
    // light, light 0 lowest: 0, 1 and 2 give 0x0 | 0x1 << 4 | 0x2 << 8 = 0x210.
    const int types[3] = {kVertexLightSpot, kVertexLightDirectional, kVertexLightPoint};
    for (int i = 0; i < 3; ++i)
    {
        VertexLight light;
        light.type = types[i];
        Gfx().SetLight(i, light);
    }
    Gfx().SetLightCount(3);
    // The last argument selects the colour material: 2 gives ambient and diffuse here, 1 is used
    // for emission in the next test, and 3 is refused below.
    Gfx().SetLightingFlags(true, true, 2);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Not marked as identity and given an offset, so unit 0 has a matrix that matters. Unit 1 is a
    // cube, which sets bit 1 of cubeMask (value 2).
    TexturePropertyRecord eyeLinear = Record(0, kTexDim2D, kTexGenEyeLinear, false);
    eyeLinear.matrix[12] = 0.25f;
    SetStages({kTextureTimesPrevious, kPreviousTimesConstant}, {eyeLinear, Record(0, kTexDimCube)},
              {ColorRGBA(1, 1, 1, 1), ColorRGBA(0, 0, 1, 1)});
    GfxFogParams fog;
    fog.mode = 2;
    Gfx().SetFog(fog);
    GfxBlendState blend;
    blend.alphaTest = kFuncEqual;
    Gfx().SetBlendState(Gfx().CreateBlendState(blend), 0.0f);
    VertexChannelBinding normals = PositionOnly();
    normals.Bind(1, 3);

    MetalFixedFunctionKey key;
    Gfx().BuildFixedFunctionKey(key, normals);
    EXPECT_EQ(key.flags, kMetalFFLighting | kMetalFFSpecular | kMetalFFColorMaterialAmbientDiffuse |
                             kMetalFFNoVertexColor | kMetalFFHasNormals);
    EXPECT_EQ(key.lightCount, 3);
    EXPECT_EQ(key.lightTypes, 0x210u);
    EXPECT_EQ(key.unitCount, 2);
    EXPECT_EQ(key.cubeMask, 2);
    EXPECT_EQ(key.texGenModes[0], 3u);
    EXPECT_EQ(key.texMatrixFlags, 1u) << "unit 0 generates its coordinates; a cube matrix is never projected";
    EXPECT_EQ(key.colorCombiners[1], kPreviousTimesConstant);
    EXPECT_EQ(key.fogMode, 2);
    EXPECT_EQ(key.alphaTest, kFuncEqual);

    blend.alphaTest = kFuncAlways;
    Gfx().SetBlendState(Gfx().CreateBlendState(blend), 0.0f);
    fog.mode = -1;
    Gfx().SetFog(fog);
    Gfx().SetLightingFlags(false, true, 3);
    // The same key object is filled again, so values left from the first build would show up here.
    // Three lights are still set, yet lightCount is 0 because lighting is off.
    Gfx().BuildFixedFunctionKey(key, PositionOnly());
    EXPECT_EQ(key.alphaTest, 0) << "always is no test";
    EXPECT_EQ(key.fogMode, 0) << "not set is no fog";
    EXPECT_EQ(key.flags, kMetalFFNoVertexColor);
    EXPECT_EQ(key.lightCount, 0);

    // Capturing starts after the unlit build, which had mode 3 as well, so the one message counted
    // belongs to the lit build.
    LogMessageCapture log;
    Gfx().SetLightingFlags(true, false, 3);
    Gfx().BuildFixedFunctionKey(key, PositionOnly());
    EXPECT_EQ(log.CountContaining("Unsupported color material mode"), 1u);
    EXPECT_EQ(key.flags & (kMetalFFColorMaterialEmission | kMetalFFColorMaterialAmbientDiffuse), 0);
}

TEST_F(MetalFixedFunctionTest, GeneratedProgramsTakeTheirConstantsFromTheBuiltInValues)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    const TextureID texture = Texture();
    SetStages({kTextureTimesPrevious, kPreviousTimesConstant}, {Record(texture, kTexDim2D), Record(0, kTexDim2D)},
              {ColorRGBA(1, 1, 1, 1), ColorRGBA(0.25f, 0.5f, 0.75f, 1)});
    const float color[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    Gfx().SetColor(color);
    const float white[4] = {1, 1, 1, 1};
    Gfx().SetMaterial(white, white, white, white, 0.5f);
    // A point light with specular and the colour as emission: the programs read every value checked below.
    VertexLight light;
    light.type = kVertexLightPoint;
    Gfx().SetLight(0, light);
    Gfx().SetLightCount(1);
    Gfx().SetLightingFlags(true, true, 1);
    GfxBlendState blend;
    blend.alphaTest = kFuncGreater;
    Gfx().SetBlendState(Gfx().CreateBlendState(blend), 0.375f);
    Matrix4x4f world;
    world.SetIdentity();
    // The view is set while the matrix is still identity. The offset added next therefore belongs
    // to the world matrix alone, and the model-view matrix carries it unchanged.
    Gfx().SetViewMatrix(world);
    world[12] = 3.0f;
    Gfx().SetWorldMatrix(world);
    BindNoPrograms();
    // The pass's normals and texture coordinates (channel 3 to input 5); the quad has neither, so they
    // read the default stream.
    VertexChannelBinding binding = PositionOnly();
    binding.Bind(1, 3);
    binding.Bind(3, 5);
    Draw(*vbo, binding);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    ASSERT_EQ(CommandCount(mtl::CommandKind::DrawIndexedPrimitives), 1u);
    // The offsets read below only make sense in a block of this size, so the test stops here if it
    // differs.
    ASSERT_EQ(Gfx().GetStageBlockSize(kShaderVertex), kMetalFixedFunctionBlockSize);

    // The block the next draw starts from holds this one's values.
    const uint8_t* vertex = Gfx().GetConstantRing().StageBlock(kShaderVertex);
    const uint8_t* fragment = Gfx().GetConstantRing().StageBlock(kShaderFragment);
    EXPECT_EQ(FloatAt(fragment, 16), 0.25f) << "unit 1's constant colour";
    EXPECT_EQ(FloatAt(fragment, 16 + 8), 0.75f);
    EXPECT_EQ(FloatAt(fragment, 128 + 12), 0.375f) << "the alpha test's reference";
    EXPECT_EQ(FloatAt(vertex, 768 + 3 * 16 + 4), 0.2f) << "the fixed-function colour";
    // 768 + 7 * 16 = 880 is the shininess vector. The material's 0.5 times 128 is 64, and the
    // third component is read to show that it is not in the first alone.
    EXPECT_EQ(FloatAt(vertex, 768 + 7 * 16 + 8), 64.0f) << "shininess times 128 in every component";
    // The model-view matrix starts at byte 64. Element 12, the x offset, is 12 * 4 = 48 bytes
    // further.
    EXPECT_EQ(FloatAt(vertex, 64 + 48), 3.0f) << "the model-view matrix of this draw";
    EXPECT_EQ(Trace().Count("setFragmentTexture:atIndex:"), 1u) << "unit 1 samples nothing and has no texture";
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalFixedFunctionTest, AProgramThatReadsMoreThanTheLastFindsItsValues)
{
    VBO* vbo = MakeQuadVBO(Gfx());
    SetStages({kPreviousTimesConstant}, {Record(0, kTexDim2D)}, {ColorRGBA(1, 1, 1, 1)});
    const float color[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    Gfx().SetColor(color);
    BindNoPrograms();
    // Unlit draws carry only the matrix, the colour and the unit's constant from block to block.
    Draw(*vbo);
    // A second draw with the same program, so the block has been carried over once before the lit
    // program asks for fields the unlit one does not read.
    Draw(*vbo);
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1};
    const float diffuse[4] = {0.25f, 0.75f, 1, 1};
    const float specular[4] = {1, 1, 1, 1};
    const float emission[4] = {0.125f, 0, 0, 1};
    // The material is set before the lit program is first used. Its values have to be in the block
    // at that program's draws, not just those the unlit draws carried along.
    Gfx().SetMaterial(ambient, diffuse, specular, emission, 0.5f);
    VertexLight light;
    light.type = kVertexLightPoint;
    Gfx().SetLight(0, light);
    Gfx().SetLightCount(1);
    Gfx().SetLightingFlags(true, true, 0);
    BindNoPrograms();
    VertexChannelBinding normals = PositionOnly();
    normals.Bind(1, 3);
    Draw(*vbo, normals);
    Draw(*vbo, normals);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    ASSERT_EQ(CommandCount(mtl::CommandKind::DrawIndexedPrimitives), 4u);
    const uint8_t* vertex = Gfx().GetConstantRing().StageBlock(kShaderVertex);
    // 848 is the diffuse vector (768 + 5 * 16), and 4 bytes on is its second component, 0.75.
    EXPECT_EQ(FloatAt(vertex, 848 + 4), 0.75f) << "the diffuse colour";
    EXPECT_EQ(FloatAt(vertex, 896), 0.125f) << "the emission";
    EXPECT_EQ(FloatAt(vertex, 880), 64.0f) << "the shininess";
    Gfx().DeleteVBO(vbo);
}
}  // namespace
}  // namespace metaltest
