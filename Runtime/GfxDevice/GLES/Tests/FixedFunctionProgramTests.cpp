/*
 * Checks the programs that the device generates for fixed-function draws: how they are cached,
 * what they are sent and how their key is built. The fixture gives the recording GL a fixed
 * uniform list, so a value sent by SetupDrawState can be found again by its location. Two tests go
 * through the device's setters and then SetupDrawState; the third writes the state cache directly
 * and calls BuildFixedFunctionKey.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgram.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace ffprogramtests
{
using glestests::RecordingDeviceTest;

class FixedFunctionPrograms : public RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        // The last number in each entry is the location that the tests look for, so locations must
        // stay distinct. Texture matrix 1 is listed before 0, which puts stage 0 at location 5 and
        // stage 1 at 4.
        m_GL.uniforms = { { "glstate_matrix_mvp", 1, GL_FLOAT_MAT4, 1 },
                          { "glstate_matrix_invtrans_modelview0", 1, GL_FLOAT_MAT4, 2 },
                          { "_glesNormalMatrix", 1, GL_FLOAT_MAT3, 3 },
                          { "glstate_matrix_texture1", 1, GL_FLOAT_MAT4, 4 },
                          { "glstate_matrix_texture0", 1, GL_FLOAT_MAT4, 5 },
                          { "zelvo_Scale", 1, GL_FLOAT_VEC4, 6 },
                          { "_glesFogParams", 1, GL_FLOAT_VEC4, 7 } };
    }
    void AlphaTest(int function)
    {
        GfxBlendState blend;
        blend.alphaTest = uint8_t(function);
        m_Device->SetBlendState(m_Device->CreateBlendState(blend), 0.5f);
    }
    // The values of the last upload to a location.
    std::vector<double> Uploaded(const char* call, int location) const
    {
        // The first three arguments of a matrix upload are its location, count and transpose flag,
        // so the values start at index 3. glUniform4fv has no transpose flag and starts at 2,
        // hence the direct reads of it below. A later match replaces an earlier one, and no match
        // leaves the result empty.
        std::vector<double> values;
        for (const testsupport::GLCall& c : m_GL.CallsNamed(call))
            if (c.args[0] == location)
                values.assign(c.args.begin() + 3, c.args.end());
        return values;
    }
};

std::vector<double> Values(const Matrix4x4f& m)
{
    return std::vector<double>(m.GetPtr(), m.GetPtr() + 16);
}

TEST_F(FixedFunctionPrograms, CachesShareShadersByTheirReducedKeys)
{
    EXPECT_EQ(GetFixedFunctionCacheSizes().programs, 0);
    AlphaTest(kFuncGreater);
    m_Device->SetupDrawState(false);
    EXPECT_EQ(m_GL.Count("glCompileShader"), 2u);
    m_Device->SetupDrawState(false);
    EXPECT_EQ(m_GL.Count("glCompileShader"), 2u) << "the same key compiles nothing";

    AlphaTest(kFuncLess);
    m_Device->SetupDrawState(false);
    EXPECT_EQ(m_GL.Count("glCompileShader"), 3u) << "only a fragment shader for another alpha test";
    FixedFunctionCacheSizes sizes = GetFixedFunctionCacheSizes();
    EXPECT_EQ(sizes.programs, 2);
    EXPECT_EQ(sizes.vertexShaders, 1);
    EXPECT_EQ(sizes.fragmentShaders, 2);

    m_Device->SetLightingFlags(true, false, 0);
    m_Device->SetupDrawState(false);
    EXPECT_EQ(m_GL.Count("glCompileShader"), 4u) << "lighting shares the fragment shader";
    sizes = GetFixedFunctionCacheSizes();
    EXPECT_EQ(sizes.programs, 3);
    EXPECT_EQ(sizes.vertexShaders, 2);
    EXPECT_EQ(sizes.fragmentShaders, 2);

    // Three programs share two vertex and two fragment shaders. Four deletions mean that a shared
    // shader goes once, not once for each program that uses it.
    m_Device->ResetDynamicResources();
    EXPECT_EQ(GetFixedFunctionCacheSizes().programs, 0);
    EXPECT_EQ(m_GL.Count("glDeleteShader"), 4u);
}

TEST_F(FixedFunctionPrograms, BuiltInAndTexGenMatricesAreUploadedAsSpecified)
{
    // World scales by 2 and moves; the inverse scale undoes it for normals (normalization mode 1).
    Matrix4x4f world;
    world.SetScale(Vector3f(2, 2, 2));
    world.SetPosition(Vector3f(1, 2, 3));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    Matrix4x4f projection;
    projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10);
    m_Device->SetViewMatrix(view);
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetWorldMatrix(world);
    m_Device->SetNormalizationBackface(1, false);
    m_Device->SetInverseScale(0.5f);
    // Stage 0 generates eye-linear coordinates from its matrix; stage 1 is past the unit count.
    const TextureID texture = m_Device->CreateTextureID();
    TextureNameMap::Register(texture, 5);
    m_Device->SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
    Matrix4x4f textureMatrix;
    textureMatrix.SetScale(Vector3f(0.5f, 0.25f, 1));
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenEyeLinear, false, textureMatrix);
    GfxFogParams fog;
    fog.mode = 1;
    // The range is 0 here and has no finite reciprocal; the last two fog parameters are expected
    // as 0 instead.
    fog.start = fog.end = 3.0f;
    m_Device->SetFog(fog);
    m_GL.ClearCalls();
    m_Device->SetupDrawState(false);

    const Matrix4x4f worldView = view * world;
    EXPECT_EQ(Uploaded("glUniformMatrix4fv", 1), Values(projection * worldView));
    Matrix4x4f identity;
    // The view just translates, so the world-view 3x3 has the world's scale of 2 on its diagonal,
    // and 2 * 0.5 = 1 gives the identity.
    EXPECT_EQ(Uploaded("glUniformMatrix3fv", 3), (std::vector<double>{ 1, 0, 0, 0, 1, 0, 0, 0, 1 }))
        << "the normal matrix is the world-view 3x3 times the inverse scale";
    Matrix4x4f unitScale = worldView;
    // Elements 0, 5 and 10 are the diagonal of the 3x3 part. Scaling them alone is enough because
    // the other six are zero; a rotated world would need all nine scaled.
    for (int i : { 0, 5, 10 })
        unitScale[i] *= 0.5f;
    Matrix4x4f inverse;
    unitScale.InvertAffine(inverse);
    EXPECT_EQ(Uploaded("glUniformMatrix4fv", 2), Values(inverse.Transpose()));
    EXPECT_EQ(Uploaded("glUniformMatrix4fv", 5), Values(textureMatrix * worldView)) << "eye linear";
    EXPECT_EQ(Uploaded("glUniformMatrix4fv", 4), Values(identity)) << "a stage past the unit count";
    // zelvo_Scale through the value cache; fog parameters with start equal to end.
    const std::vector<testsupport::GLCall> vectors = m_GL.CallsNamed("glUniform4fv");
    // Without these flags the checks inside the loop would also pass when neither location was
    // uploaded.
    bool scaleSeen = false, fogSeen = false;
    for (const testsupport::GLCall& call : vectors)
    {
        if (call.args[0] == 6)
            scaleSeen = call.args[5] == 0.5;
        if (call.args[0] == 7)
        {
            fogSeen = true;
            EXPECT_EQ(call.args[4], 0.0);
            EXPECT_EQ(call.args[5], 0.0);
        }
    }
    EXPECT_TRUE(scaleSeen);
    EXPECT_TRUE(fogSeen);
}

TEST_F(FixedFunctionPrograms, KeysFollowTheDrawState)
{
    FixedFunctionKey key;
    GLES20StateCache& cache = const_cast<GLES20StateCache&>(m_Device->GetStateCache());
    cache.lightingEnabled = true;
    cache.lightCount = 2;
    cache.lightTypes[0] = 1;
    cache.lightTypes[1] = 2;
    cache.colorMaterial = 2;
    cache.vertexColorFlag = false;
    cache.primitiveType = 5;
    cache.alphaTestFunction = 8;
    BuildFixedFunctionKey(cache, -1, key);
    // Light types take four bits each with light 0 lowest: types 1 and 2 give 0x21, and the six
    // unused slots hold 0xF.
    EXPECT_EQ(key.lightTypes, 0xFFFFFF21u);
    EXPECT_EQ(key.flags, kFFLighting | kFFColorMaterialAmbientDiffuse | kFFNoVertexColor | kFFPoints);
    EXPECT_EQ(key.fogMode, 0);
    EXPECT_EQ(key.alphaTestFunction, 0);

    cache.alphaTestFunction = kFuncGreater;
    GetDeviceCaps().hasAlphaTestQCOM = true;
    BuildFixedFunctionKey(cache, 1, key);
    EXPECT_EQ(key.alphaTestFunction, 0) << "the GL tests alpha itself";
    // The cache still holds two lights and colour material 2. The zeros below show that an unlit
    // key drops them, so unlit draws don't get separate programs for state they don't use.
    cache.lightingEnabled = false;
    BuildFixedFunctionKey(cache, 1, key);
    EXPECT_EQ(key.lightCount, 0);
    EXPECT_EQ(key.flags & (kFFLighting | kFFColorMaterialAmbientDiffuse), 0);
}
}
