/*
 * Checks the GL calls behind texture binding, sampler parameters, uploads and texture-stage
 * combiners. A typical test sets a device capability, runs one operation and compares the recorded
 * calls, in which data pointers show as 0. TextureNameMap links a TextureID to its GL name; tests
 * that bind without uploading register a name by hand. The call log keeps growing until it is
 * cleared, so a test that counts one step clears it just before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace gles20texturetests
{
using glestests::RecordingDeviceTest;
using Strings = std::vector<std::string>;

class GLES20Textures : public RecordingDeviceTest
{
protected:
    bool Has(const std::string& call) const
    {
        const Strings calls = m_GL.Texts();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The texture ID is the key of the tracked allocation. The result is size_t(-1) when there is
    // no record, which keeps an untracked texture apart from one tracked with size 0.
    size_t RegisteredBytes(TextureID texture) const
    {
        RegisteredAllocation record;
        return MemoryManager::FindRegisteredAllocation(texture, &record) ? record.size : size_t(-1);
    }
    // Each glTexImage2D call's level, width and height.
    std::vector<std::vector<double>> TexImageLevels() const
    {
        std::vector<std::vector<double>> levels;
        // Arguments 0 and 2, the target and the internal format, are left out; 1, 3 and 4 are the
        // level and its size.
        for (const testsupport::GLCall& call : m_GL.CallsNamed("glTexImage2D"))
            levels.push_back({ call.args[1], call.args[3], call.args[4] });
        return levels;
    }
};

TEST_F(GLES20Textures, BindsSkipUnitsThatHoldTheTextureAndDeletingResetsEveryUnit)
{
    const TextureID texture = m_Device->CreateTextureID();
    TextureNameMap::Register(texture, 77);
    m_Device->SetTexture(kShaderFragment, 5, 5, texture, kTexDim2D, 0.0f);
    // The count is the highest unit in use plus one, so setting unit 5 alone gives 6.
    EXPECT_EQ(m_Device->GetStateCache().textureUnitCount, 6);
    m_Device->SetTexture(kShaderFragment, 2, 2, texture, kTexDim2D, 0.0f);
    m_GL.ClearCalls();
    // Unit 2 was used last, so the device has to make 5 active again, but it knows that 5 already
    // holds this texture and skips the bind.
    m_Device->SetTexture(kShaderFragment, 5, 5, texture, kTexDim2D, 0.0f);
    EXPECT_EQ(m_GL.Texts(), (Strings{ "glActiveTexture(33989)" })) << "only the unit switch";

    // Units 2 and 5 both remember name 77. If deletion left that in place, the next texture with
    // the same name would look bound already and both binds would be skipped.
    m_Device->DeleteTexture(texture);
    EXPECT_EQ(TextureNameMap::Lookup(texture), 0u);
    // A new texture that the GL gives the same name is bound again on both units.
    const TextureID reused = m_Device->CreateTextureID();
    TextureNameMap::Register(reused, 77);
    m_GL.ClearCalls();
    m_Device->SetTexture(kShaderFragment, 5, 5, reused, kTexDim2D, 0.0f);
    m_Device->SetTexture(kShaderFragment, 2, 2, reused, kTexDim2D, 0.0f);
    EXPECT_EQ(m_GL.Count("glBindTexture"), 2u);
}

TEST_F(GLES20Textures, SamplerParametersFollowTheFilterAndWrapTables)
{
    GetDeviceCaps().hasAnisotropicFilter = true;
    // Requests above this are cut to it: the row that asks for 16 expects 4, while those asking
    // for 1 and 2 keep their values.
    GetDeviceCaps().maxAnisotropy = 4;
    struct Case
    {
        int filter, wrap, aniso;
        bool mips;
        Strings expected;
    };
    // Rows are compared in call order: anisotropy, the two wrap directions, magnification, then
    // minification. Mipmaps affect the last call alone: filter 2 expects 9987 with them and 9729
    // without.
    const Case table[] = {
        { 0, 0, 1, false, { "glTexParameteri(3553, 34046, 1)", "glTexParameteri(3553, 10242, 10497)",
                            "glTexParameteri(3553, 10243, 10497)", "glTexParameteri(3553, 10240, 9728)",
                            "glTexParameteri(3553, 10241, 9728)" } },
        { 1, 1, 16, true, { "glTexParameteri(3553, 34046, 4)", "glTexParameteri(3553, 10242, 33071)",
                            "glTexParameteri(3553, 10243, 33071)", "glTexParameteri(3553, 10240, 9729)",
                            "glTexParameteri(3553, 10241, 9985)" } },
        { 2, 0, 2, true, { "glTexParameteri(3553, 34046, 2)", "glTexParameteri(3553, 10242, 10497)",
                           "glTexParameteri(3553, 10243, 10497)", "glTexParameteri(3553, 10240, 9729)",
                           "glTexParameteri(3553, 10241, 9987)" } },
        // Trilinear without mipmaps is bilinear.
        { 2, 0, 2, false, { "glTexParameteri(3553, 34046, 2)", "glTexParameteri(3553, 10242, 10497)",
                            "glTexParameteri(3553, 10243, 10497)", "glTexParameteri(3553, 10240, 9729)",
                            "glTexParameteri(3553, 10241, 9729)" } },
    };
    for (const Case& c : table)
    {
        // A new ID for each row means that none has a GL name yet, which the check on name
        // creation depends on.
        const TextureID texture = m_Device->CreateTextureID();
        m_GL.ClearCalls();
        m_Device->SetTextureParams(texture, kTexDim2D, c.filter, c.wrap, c.aniso, c.mips);
        EXPECT_NE(TextureNameMap::Lookup(texture), 0u) << "a name is made on first use";
        EXPECT_EQ(m_GL.CallsNamed("glTexParameteri").size(), 5u);
        Strings parameters;
        for (const testsupport::GLCall& call : m_GL.CallsNamed("glTexParameteri"))
            parameters.push_back(call.Text());
        EXPECT_EQ(parameters, c.expected) << "filter " << c.filter << " wrap " << c.wrap;
        EXPECT_TRUE(Has("glBindTexture(3553, 0)")) << "unit 0 is left unbound";
    }
}

TEST_F(GLES20Textures, LevelsBelowTheSkipAndAboveTheSizeLimitAreLeftOutAndRenumbered)
{
    // Allows the device to tell the GL which level is the last. A chain cut short at either end
    // depends on that value matching the levels really uploaded.
    GetDeviceCaps().hasMaxMipLevel = true;
    GetDeviceCaps().maxTextureSize = 2048;
    // 4096 x 4096 Alpha8 with 13 levels: the first is too large.
    const TextureID large = m_Device->CreateTextureID();
    // A full mip chain adds up to less than 4/3 of its first level, so twice that size holds all
    // 13 levels.
    std::vector<uint8_t> pixels(ComputeTextureImageSize(4096, 4096, kTexFormatAlpha8) * 2, 0);
    m_Device->UploadTexture2D(large, kTexDim2D, pixels.data(), int(pixels.size()), 4096, 4096, kTexFormatAlpha8, 13, 0,
                              0, 0, 0);
    auto levels = TexImageLevels();
    // Dropping one of 13 levels leaves 12, numbered from 0 again; 2048 halved eleven times gives
    // the 1 by 1 level at number 11.
    ASSERT_EQ(levels.size(), 12u);
    EXPECT_EQ(levels[0], (std::vector<double>{ 0, 2048, 2048 }));
    EXPECT_EQ(levels[11], (std::vector<double>{ 11, 1, 1 }));
    EXPECT_TRUE(Has("glTexParameteri(3553, 33085, 11)"));

    // skipLevels 2 on a 9-level chain: levels 2..8 as GL levels 0..6.
    m_GL.ClearCalls();
    const TextureID skipped = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(skipped, kTexDim2D, pixels.data(), int(pixels.size()), 256, 256, kTexFormatAlpha8, 9, 0,
                              2, 0, 0);
    levels = TexImageLevels();
    ASSERT_EQ(levels.size(), 7u);
    // Two skipped levels take 256 down to 64, which becomes GL level 0.
    EXPECT_EQ(levels[0], (std::vector<double>{ 0, 64, 64 }));
    EXPECT_EQ(levels[6], (std::vector<double>{ 6, 1, 1 }));
    EXPECT_TRUE(Has("glTexParameteri(3553, 33085, 6)"));
    // Adds up all nine levels, 65536 + 16384 + ... + 1 = 87381, including the two that were
    // skipped.
    size_t all = 0;
    for (int s = 256; s >= 1; s /= 2)
        all += size_t(s) * size_t(s);
    EXPECT_EQ(RegisteredBytes(skipped), all) << "every level's source size is tracked";
}

TEST_F(GLES20Textures, FormatsGoThroughTheTableAndItsFallbacks)
{
    GetDeviceCaps().textureFormatSupported[kTexFormatBGRA32] = true;
    struct Case
    {
        int format;
        const char* texImage; // the expected call, without its data
    };
    // Converted formats end in the same call as the format they become, so ARGB32 and ARGB4444
    // expect the text of the RGBA32 row. RGBA4444 has the same pixel size as ARGB4444 but matches
    // the GL's own bit order and goes up unchanged.
    const Case table[] = {
        { kTexFormatRGBA32, "glTexImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, 0)" },
        { kTexFormatARGB32, "glTexImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, 0)" },  // converted
        { kTexFormatBGR24, "glTexImage2D(3553, 0, 6407, 2, 2, 0, 6407, 5121, 0)" },   // converted
        { kTexFormatBGRA32, "glTexImage2D(3553, 0, 6408, 2, 2, 0, 32993, 5121, 0)" }, // internal RGBA
        { kTexFormatRGB565, "glTexImage2D(3553, 0, 6407, 2, 2, 0, 6407, 33635, 0)" },
        { kTexFormatRGBA4444, "glTexImage2D(3553, 0, 6408, 2, 2, 0, 6408, 32819, 0)" },
        { kTexFormatARGB4444, "glTexImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, 0)" }, // not native: RGBA32
    };
    std::vector<uint8_t> pixels(64, 0x80);
    for (const Case& c : table)
    {
        m_GL.ClearCalls();
        // Each row uploads to a new ID, so none of them replaces the data of an earlier one.
        m_Device->UploadTexture2D(m_Device->CreateTextureID(), kTexDim2D, pixels.data(), 64, 2, 2, c.format, 1, 0, 0, 0, 0);
        const std::vector<testsupport::GLCall> calls = m_GL.CallsNamed("glTexImage2D");
        ASSERT_EQ(calls.size(), 1u) << c.format;
        EXPECT_EQ(calls[0].Text(), c.texImage) << "format " << c.format;
    }
}

TEST_F(GLES20Textures, BadUploadsAreRefusedWithTheirErrors)
{
    // Collects the messages of the whole test without being cleared, so each check looks for a
    // text that just its own upload should produce.
    LogMessageCapture log;
    std::vector<uint8_t> pixels(4096, 0);
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(texture, kTexDim3D, pixels.data(), 64, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Incorrect texture dimension! (dimension = 3)"));
    m_Device->UploadTexture3D(texture, pixels.data(), 4, 4, 4, kTexFormatRGBA32, 1, 0);
    EXPECT_TRUE(log.Contains("3D textures are not supported by OpenGLES!"));
    // EAC has no decoder: the level is refused, nothing is uploaded.
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), 64, 4, 4, kTexFormatEAC_R, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Decompressing texture data failed! (format 41)"));
    // PVRTC taken natively has no sRGB GL format.
    GetDeviceCaps().textureFormatSupported[kTexFormatPVRTC_RGB4] = true;
    // The last argument asks for sRGB. Because the format is marked as supported, the data is not
    // decoded first, and the upload stops for want of a matching GL format.
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), 64, 8, 8, kTexFormatPVRTC_RGB4, 1, 0, 0, 0, 1);
    EXPECT_TRUE(log.Contains("Format not supported: 32!"));
    // A PVRTC level whose sides are not powers of two is never decoded.
    GetDeviceCaps().textureFormatSupported[kTexFormatPVRTC_RGB4] = false;
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), 64, 12, 8, kTexFormatPVRTC_RGB4, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Decompressing texture data failed! (format 32)"));
    // The call log was not cleared in between, so this covers all five attempts.
    EXPECT_EQ(m_GL.Count("glTexImage2D") + m_GL.Count("glCompressedTexImage2D"), 0u);
}

TEST_F(GLES20Textures, ReuploadsWaitForTheGPUOncePerFrameWhereDriversNeedIt)
{
    std::vector<uint8_t> pixels(64, 0);
    const TextureID texture = m_Device->CreateTextureID();
    // Reuses one ID, so each call after the first replaces a texture that earlier drawing might
    // still be reading.
    auto upload = [&] { m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), 64, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0); };
    upload();
    upload();
    EXPECT_EQ(m_GL.Count("glFinish"), 0u) << "only where the workaround is on";
    GetDeviceCaps().adrenoES2Workaround = true;
    // Starts a frame after the workaround is turned on, so that the wait for this frame has not
    // been used up yet.
    m_Device->BeginFrame();
    m_GL.ClearCalls();
    const TextureID fresh = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(fresh, kTexDim2D, pixels.data(), 64, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(m_GL.Count("glFinish"), 0u) << "a first upload waits for nothing";
    // The first of these two replaces existing data and waits; the second finds that this frame
    // has waited already.
    upload();
    upload();
    EXPECT_EQ(m_GL.Count("glFinish"), 1u) << "once per frame";
    m_Device->EndFrame();
    m_Device->BeginFrame();
    upload();
    // The count runs on from the previous frame: one wait there and one here.
    EXPECT_EQ(m_GL.Count("glFinish"), 2u);
}

TEST_F(GLES20Textures, CompressedLevelsUploadNativelyWithTheirSizes)
{
    GetDeviceCaps().textureFormatSupported[kTexFormatDXT1] = true;
    std::vector<uint8_t> pixels(64, 0);
    m_Device->UploadTexture2D(m_Device->CreateTextureID(), kTexDim2D, pixels.data(), 64, 4, 4, kTexFormatDXT1, 3, 0,
                              0, 0, 0);
    Strings uploads;
    for (const testsupport::GLCall& call : m_GL.CallsNamed("glCompressedTexImage2D"))
        uploads.push_back(call.Text());
    // DXT1 stores 4 by 4 blocks of 8 bytes, and a level takes whole blocks. The 2 by 2 and 1 by 1
    // levels therefore need 8 bytes each, as the first does; a size computed from pixels alone
    // would be too small.
    EXPECT_EQ(uploads, (Strings{ "glCompressedTexImage2D(3553, 0, 33776, 4, 4, 0, 8, 0)",
                                 "glCompressedTexImage2D(3553, 1, 33776, 2, 2, 0, 8, 0)",
                                 "glCompressedTexImage2D(3553, 2, 33776, 1, 1, 0, 8, 0)" }));
    int glFormat = 0, size = 0;
    // At 4 bits per pixel, PVRTC data covers at least 8 by 8 pixels, so even a 1 by 1 level takes
    // 8 * 8 * 4 / 8 = 32 bytes.
    GetCompressedUploadInfo(kTexFormatPVRTC_RGBA4, false, 1, 1, glFormat, size);
    EXPECT_EQ(size, 32);
}

TEST_F(GLES20Textures, SubRectanglesAndCubeFacesUploadAndTrackMemory)
{
    // Six faces of 4 by 4 pixels at 4 bytes each, 64 bytes per face, laid out one after the other.
    std::vector<uint8_t> pixels(6 * 64, 0x40);
    const TextureID missing = m_Device->CreateTextureID();
    m_Device->UploadTextureSubData2D(missing, pixels.data(), 0, 1, 1, 2, 2, kTexFormatRGBA32, 0);
    EXPECT_EQ(m_GL.Count("glTexSubImage2D"), 0u) << "a texture without a name is left alone";

    const TextureID cube = m_Device->CreateTextureID();
    m_Device->UploadTextureCube(cube, pixels.data(), 64, 4, kTexFormatRGBA32, 1, 0, 0);
    const std::vector<testsupport::GLCall> faces = m_GL.CallsNamed("glTexImage2D");
    ASSERT_EQ(faces.size(), 6u);
    // The six face targets are consecutive values starting at positive X, so the order of the
    // uploads can be checked by adding the index.
    for (size_t f = 0; f < 6; ++f)
        EXPECT_EQ(faces[f].args[0], double(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f));
    EXPECT_EQ(RegisteredBytes(cube), 6u * 64u);

    m_GL.ClearCalls();
    m_Device->UploadTextureSubData2D(cube, pixels.data(), 0, 1, 1, 2, 2, kTexFormatRGBA32, 0);
    EXPECT_TRUE(Has("glTexSubImage2D(3553, 0, 1, 1, 2, 2, 6408, 5121, 0)"));
    m_Device->DeleteTexture(cube);
    // No record at all is expected here, not a record of size 0.
    EXPECT_EQ(RegisteredBytes(cube), size_t(-1)) << "deleting untracks";
}

TEST_F(GLES20Textures, CombinersSwitchToFixedFunctionAndSetTheTexGenMasks)
{
    Tintforge::ParserTextureStage stages[2];
    stages[0].textureProperty = Tintforge::GetPropertyID("_MainTex");
    // Stage 0 takes its constant colour from a property of the sheet and stage 1 from a literal
    // value, so the test covers both sources.
    stages[0].constantColor.vectorProperty = Tintforge::GetPropertyID("_TintColor");
    stages[1].textureProperty = Tintforge::GetPropertyID("_Detail");
    stages[1].constantColor.components[2].value = 0.5f;
    stages[1].colorCombiner = 0x02010203u;
    Tintforge::PropertySheet sheet;
    sheet.SetVector(stages[0].constantColor.vectorProperty, Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    Tintforge::TexEnv& main = sheet.GetOrCreateTexEnv(stages[0].textureProperty);
    main.SetTexture(m_Device->CreateTextureID(), kTexDim2D, nullptr, nullptr);
    main.SetTexGen(kTexGenEyeLinear);
    // Nothing is uploaded to this texture, so it gets its GL name here; unit 0 is expected to hold
    // that 31 below.
    TextureNameMap::Register(main.GetTextureInUse(), 31);

    // The array has just two elements, so the count must be refused before the stages are read.
    EXPECT_EQ(m_Device->CreateTextureCombiners(13, stages, &sheet, false, false), nullptr)
        << "13 stages need attributes up to 15 of 16";
    TextureCombiners* combiners = m_Device->CreateTextureCombiners(2, stages, &sheet, false, false);
    ASSERT_NE(combiners, nullptr);
    // Leaves a texture and position-based generation on unit 3, beyond the two stages set next.
    // The mask check below shows that such leftovers no longer count.
    m_Device->SetTexture(kShaderFragment, 3, 3, main.GetTextureInUse(), kTexDim2D, 0.0f);
    m_Device->SetTextureTransform(3, kTexDim2D, kTexGenObject, true, Matrix4x4f());
    m_Device->SetTextureCombiners(combiners, &sheet);
    const GLES20StateCache& cache = m_Device->GetStateCache();
    EXPECT_EQ(cache.textureUnitCount, 2);
    // Setting combiners leaves no GLSL program selected, so the next draw takes the fixed-function
    // path.
    EXPECT_EQ(cache.glslProgram, nullptr);
    EXPECT_EQ(cache.activeTextureUnit, 0);
    EXPECT_EQ(cache.textureUnits[0].textureName, 31u);
    // The fourth component of _TintColor in the sheet, which shows that the property was looked up
    // when the combiners were set.
    EXPECT_EQ(cache.textureUnits[0].stageColor[3], 0.4f);
    EXPECT_EQ(cache.textureUnits[1].stageColor[2], 0.5f);
    EXPECT_EQ(cache.textureUnits[1].colorCombiner, 0x02010203u);
    // Bit n stands for unit n: eye-linear generation on unit 0 sets bit 0, and bit 3 has to be
    // gone.
    EXPECT_EQ(cache.texGenPositionMask, 1u) << "unit 0 generates from positions; unit 3 is past the stages";
    EXPECT_TRUE(m_Device->TexGenUsesPosition(0));
    EXPECT_FALSE(m_Device->TexGenUsesPosition(3));
    m_Device->DeleteTextureCombiners(combiners);
    EXPECT_EQ(combiners, nullptr);
}
}
