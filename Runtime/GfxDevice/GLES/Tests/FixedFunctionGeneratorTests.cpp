/*
 * Holds the shader generator to its exact GLSL output, whitespace included. A test starts from a
 * blank key, changes a few fields, runs the vertex or fragment generator for version 200 or 300
 * and compares the text with a string joined from shared pieces; a few checks just search for a
 * line or a name. Uniform blocks are switched through the global device caps rather than the key,
 * so the fixture saves and restores those. The combiner test works below the keys and translates
 * packed combiner words into statements directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionShaderGenerator.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace ffgeneratortests
{
// The texture modulated by the previous stage, colour and alpha alike.
const uint32_t kModulate = 0x01010100u;

// Leaves lightTypes and both combiner arrays alone, so a caller that raises lightCount or
// stageCount has to fill the matching entries itself, as OneStage and the lighting test do.
FixedFunctionKey PlainKey()
{
    FixedFunctionKey key;
    key.flags = 0;
    key.stageCount = 0;
    key.lightCount = 0;
    key.fogMode = 0;
    key.alphaTestFunction = 0;
    key.cubeMapMask = 0;
    key.textureMatrixBits = 0;
    // Covers the full array, not just the stages in use, so raising stageCount afterwards finds
    // mode 0 there.
    for (int stage = 0; stage < kFFMaxStages; ++stage)
        key.texGenModes[stage] = 0;
    return key;
}

// Writes the masks for stage 0 alone. cubeMapMask spends one bit per stage, textureMatrixBits two:
// the low bit of a pair says the stage has a matrix, the high bit makes it projective. Here matrix
// gives the value 1, a matrix that is not projective.
FixedFunctionKey OneStage(int texGen, bool cube, bool matrix)
{
    FixedFunctionKey key = PlainKey();
    key.stageCount = 1;
    key.texGenModes[0] = texGen;
    // From the top byte down, 0x01010100 is scale 1, source A the texture, operation 1 (multiply)
    // and source B the previous stage. Equal colour and alpha words let the stage come out as a
    // single .rgba statement.
    key.colorCombiners[0] = key.alphaCombiners[0] = kModulate;
    key.cubeMapMask = cube ? 1 : 0;
    key.textureMatrixBits = matrix ? 1 : 0;
    return key;
}

// The caps are global, so a change would leak into later tests. m_Caps is copied when the fixture
// object is constructed, before SetUp clears the flag, and TearDown therefore puts back what was
// there before the test. A test may flip the flag between two generator calls, as the first one
// does.
class FixedFunctionText : public ::testing::Test
{
protected:
    void SetUp() override { GetDeviceCaps().useUniformBlocks = false; }
    void TearDown() override { GetDeviceCaps() = m_Caps; }
    DeviceCaps m_Caps = GetDeviceCaps();
};

// The normal is declared although main does not use it, and the four spaces before uniform belong
// to the expected text. EXPECT_EQ compares this array with a std::string by content, so a single
// differing blank fails.
const char kPlainVertex200[] = "    uniform highp mat4 glstate_matrix_mvp;\n"
                               "attribute highp vec4 _glesVertex;\n"
                               "attribute mediump vec3 _glesNormal;\n"
                               "attribute lowp vec4 _glesColor;\n"
                               "varying lowp vec4 v_color;\n"
                               "\nvoid main()\n"
                               "{\n"
                               "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                               "    vec4 vertexColor = _glesColor;\n"
                               "    v_color = vertexColor;\n"
                               "}\n";

// Shows what the version changes for one key: 200 writes attribute, varying and gl_FragColor,
// while 300 uses in and out and declares its own output, since GLSL ES 3.00 has no gl_FragColor.
TEST_F(FixedFunctionText, LightingOffAtVersions200And300AndWithUniformBlocks)
{
    const FixedFunctionKey key = PlainKey();
    EXPECT_EQ(GenerateFixedFunctionVertexSource(key, 200), kPlainVertex200);
    EXPECT_EQ(GenerateFixedFunctionFragmentSource(key, 200), "varying lowp vec4 v_color;\n"
                                                             "\nvoid main()\n"
                                                             "{\n"
                                                             "    lowp vec4 color = v_color;\n"
                                                             "    gl_FragColor = color;\n"
                                                             "}\n");
    // A #version 300 es directive must be the first line of a shader, so it comes ahead of the
    // uniforms.
    const std::string vertex300 = "#version 300 es\n"
                                  "    uniform highp mat4 glstate_matrix_mvp;\n"
                                  "in highp vec4 _glesVertex;\n"
                                  "in mediump vec3 _glesNormal;\n"
                                  "in lowp vec4 _glesColor;\n"
                                  "out lowp vec4 v_color;\n"
                                  "\nvoid main()\n"
                                  "{\n"
                                  "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                  "    vec4 vertexColor = _glesColor;\n"
                                  "    v_color = vertexColor;\n"
                                  "}\n";
    EXPECT_EQ(GenerateFixedFunctionVertexSource(key, 300), vertex300);
    EXPECT_EQ(GenerateFixedFunctionFragmentSource(key, 300), "#version 300 es\n"
                                                             "in lowp vec4 v_color;\n"
                                                             "out lowp vec4 _glesFragColor;\n"
                                                             "\nvoid main()\n"
                                                             "{\n"
                                                             "    lowp vec4 color = v_color;\n"
                                                             "    _glesFragColor = color;\n"
                                                             "}\n");
    // Two things change together from here: the matrix moves into the _ffTransform block, and
    // kFFNoVertexColor swaps the colour attribute for the uniform _glesFFColor. The flag stays on
    // until TearDown.
    GetDeviceCaps().useUniformBlocks = true;
    FixedFunctionKey constantColour = key;
    constantColour.flags = kFFNoVertexColor;
    EXPECT_EQ(GenerateFixedFunctionVertexSource(constantColour, 300), "#version 300 es\n"
                                                                      "uniform _ffTransform {\n"
                                                                      "     highp mat4 glstate_matrix_mvp;\n"
                                                                      "};\n"
                                                                      "in highp vec4 _glesVertex;\n"
                                                                      "in mediump vec3 _glesNormal;\n"
                                                                      "uniform lowp vec4 _glesFFColor;\n"
                                                                      "out lowp vec4 v_color;\n"
                                                                      "\nvoid main()\n"
                                                                      "{\n"
                                                                      "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                                                      "    vec4 vertexColor = _glesFFColor;\n"
                                                                      "    v_color = vertexColor;\n"
                                                                      "}\n");
}

TEST_F(FixedFunctionText, LightingOnWithAPointLightAndSpecular)
{
    FixedFunctionKey key = PlainKey();
    key.flags = kFFLighting | kFFSpecular;
    key.lightCount = 1;
    // Four bits per light, light 0 in the lowest. The 2 selects computePointLight for light 0, and
    // the F nibbles fill the slots of lights not in use.
    key.lightTypes = 0xFFFFFFF2u;
    std::string lights;
    // The expected text declares the uniforms of four lights even though lightCount is 1; main
    // then copies and adds up light 0 alone.
    for (int n = 0; n < 4; ++n)
    {
        const std::string i = std::to_string(n);
        lights += "uniform vec4 zelvo_LightColor" + i + ";\nuniform vec4 zelvo_LightPosition" + i
            + ";\nuniform vec4 zelvo_SpotDirection" + i + ";\nuniform vec4 zelvo_LightAtten" + i + ";\n";
    }
    // The three light functions are emitted together, though main calls just the point one.
    // Attenuation is 1 / (1 + atten.z * d * d): with atten.z 0.25 and distance 2 that is 1 / (1 +
    // 1) = 0.5. The highlight assumes a fixed view direction of (0, 0, 1) and is skipped when
    // NdotL is 0. direction() cross-multiplies by w, so a light position with w = 0 acts as a
    // plain direction and nothing is divided by zero there.
    const std::string expected =
        "    uniform highp mat4 glstate_matrix_mvp;\n"
        "    uniform highp mat4 glstate_matrix_modelview0;\n"
        "attribute highp vec4 _glesVertex;\n"
        "attribute mediump vec3 _glesNormal;\n"
        "attribute lowp vec4 _glesColor;\n"
        "varying lowp vec4 v_color;\n"
        "struct LightModelParameters {\n    vec4 ambient;\n};\n"
        "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n    vec4 specular;\n"
        "    float shininess;\n};\n"
        "uniform LightModelParameters _glesLightModel;\n"
        "uniform MaterialParameters _glesFrontMaterial;\n"
        "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
        "    vec4 atten;\n};\n"
        "uniform vec4 glstate_lightmodel_ambient;\n"
        + lights
        + "uniform mat3 _glesNormalMatrix;\n"
          "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n"
          "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n{\n"
          "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
          "    vec3 color = NdotL * _glesFrontMaterial.diffuse.rgb * light.diffuse.rgb;\n"
          "    if (NdotL > 0.0)\n    {\n"
          "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
          "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
          "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
          "light.diffuse.rgb;\n"
          "    }\n"
          "    return color;\n}\n"
          "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
          "    vec3 dirToLight = light.position.xyz;\n"
          "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n"
          "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n{\n"
          "    vec3 dirToLight = direction(eyePosition, light.position);\n"
          "    float distSqr = dot(dirToLight, dirToLight);\n"
          "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
          "    dirToLight *= inversesqrt(distSqr);\n"
          "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n"
          "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n{\n"
          "    vec3 dirToLight = direction(eyePosition, light.position);\n"
          "    float distSqr = dot(dirToLight, dirToLight);\n"
          "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
          "    dirToLight *= inversesqrt(distSqr);\n"
          "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
          "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
          "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
          "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n"
          "\nvoid main()\n{\n"
          "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
          "    vec4 vertexColor = _glesColor;\n"
          "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"
          "    vec3 color        = _glesFrontMaterial.emission.rgb + _glesFrontMaterial.ambient.rgb * "
          "_glesLightModel.ambient.rgb;\n"
          "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n"
          "    LightSourceParameters light0;\n"
          "    light0.diffuse = zelvo_LightColor0;\n"
          "    light0.position = zelvo_LightPosition0;\n"
          "    light0.spotDirection = zelvo_SpotDirection0.xyz;\n"
          "    light0.atten = zelvo_LightAtten0;\n"
          "    color += computePointLight(light0, eyePosition, eyeNormal, vertexColor);\n"
          "    float alpha = _glesFrontMaterial.diffuse.a;\n"
          "    v_color = vec4(color, alpha);\n"
          "}\n";
    EXPECT_EQ(GenerateFixedFunctionVertexSource(key, 200), expected);

    // Five lights still compute four; colour material takes ambient and diffuse from the vertex.
    key.lightCount = 5;
    key.lightTypes = 0xFFF11111u;
    key.flags = kFFLighting | kFFAllLightsDirectional | kFFColorMaterialAmbientDiffuse;
    const std::string five = GenerateFixedFunctionVertexSource(key, 200);
    // light3 is the fourth and last light to be added up. The next check searches for the bare
    // name light4, which would match a declaration, an assignment or a call.
    EXPECT_NE(five.find("    color += computeDirLight(light3, eyeNormal, vertexColor);\n"), std::string::npos);
    EXPECT_EQ(five.find("light4"), std::string::npos);
    EXPECT_EQ(five.find("glstate_matrix_modelview0"), std::string::npos) << "directional lights need no eye position";
    // vertexColor stands where _glesFrontMaterial.diffuse was in the first text, and the output
    // alpha follows the same source.
    EXPECT_NE(five.find("    vec3 color = NdotL * vertexColor.rgb * light.diffuse.rgb;\n"), std::string::npos);
    EXPECT_NE(five.find("    float alpha = vertexColor.a;\n"), std::string::npos);
}

// Pieces of the version 200 vertex text. The cases below join them in this order: matrix uniforms,
// this header, coordinate or fog declarations, kMainStart, the body under test, kMainEnd.
const char kHeader[] = "attribute highp vec4 _glesVertex;\n"
                       "attribute mediump vec3 _glesNormal;\n"
                       "attribute lowp vec4 _glesColor;\n"
                       "varying lowp vec4 v_color;\n";
const char kMainStart[] = "\nvoid main()\n{\n"
                          "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                          "    vec4 vertexColor = _glesColor;\n";
const char kMainEnd[] = "    v_color = vertexColor;\n}\n";
const char kMVP[] = "    uniform highp mat4 glstate_matrix_mvp;\n";
const char kModelView[] = "    uniform highp mat4 glstate_matrix_modelview0;\n";
const char kEye[] = "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n";
// Goes after the coordinate declarations, unlike kMVP and kModelView, which precede kHeader.
const char kTexMatrix[] = "    uniform highp mat4 glstate_matrix_texture0;\n";

// Expected version 200 fragment text for one modulated stage. The argument local lands just ahead
// of the combiner block, because a coordinate computed in the fragment shader must exist before
// the fetch reads it. prev is v_color since stage 0 has no earlier stage.
std::string Fragment(const std::string& declarations, const std::string& local, const char* fetch)
{
    return "varying lowp vec4 v_color;\n" + declarations + "uniform lowp vec4 _glesTextureEnvColor0;\n"
        + "\nvoid main()\n{\n    lowp vec4 color = v_color;\n" + local + "    {\n        /* Combiner 0 */\n"
        + "        lowp vec4 texture = " + fetch + "(u_sampler0, v_texCoord0);\n"
        + "        lowp vec4 prev = v_color;\n"
        + "        color = (texture).rgba * (prev).rgba;\n    }\n    gl_FragColor = color;\n}\n";
}

// Walks the generation modes 0 to 5 at stage 0. Vertex and fragment text are checked together
// because a mode decides both what passes between the shaders and which of them finishes the
// coordinate.
TEST_F(FixedFunctionText, AStageWithEachTexGenMode)
{
    struct Case
    {
        const char* name;
        FixedFunctionKey key;
        std::string vertex;
        std::string fragment;
    };
    // Shared by the cases that hand over a finished two-component coordinate; how the vertex
    // shader made it leaves no mark on the fragment text.
    const std::string plainFragment = Fragment("varying mediump vec2 v_texCoord0;\nuniform sampler2D u_sampler0;\n", "",
                                               "texture2D");
    const std::string cubeFragment = Fragment("varying highp vec3 v_texCoord0;\nuniform samplerCube u_sampler0;\n", "",
                                              "textureCube");
    FixedFunctionKey projective = OneStage(3, false, true);
    // Sets both bits of stage 0, 1 for the matrix and 2 for projective, which yields the divide by
    // w in the vertex shader.
    projective.textureMatrixBits = 3;
    // In this table the coordinate attribute is highp where a matrix applies and mediump where
    // none does. Sphere mapping reads a normal from the coordinate: a surface facing the eye
    // reflects to (0, 0, 1), adding (0, 0, 1) gives (0, 0, 2), m is 1 / (2 * 2) = 0.25 and the
    // result is the map's centre, (0.5, 0.5). Object linear passes on four components and leaves
    // the divide by w to the fragment shader.
    const Case table[] = {
        { "none", OneStage(0, false, false),
          std::string(kMVP) + kHeader
              + "attribute mediump vec4 _glesMultiTexCoord0;\nvarying mediump vec2 v_texCoord0;\n" + kMainStart
              + "    v_texCoord0 = _glesMultiTexCoord0.xy;\n" + kMainEnd,
          plainFragment },
        { "sphere map", OneStage(1, false, true),
          std::string(kMVP) + kModelView + "    uniform highp mat4 glstate_matrix_invtrans_modelview0;\n" + kHeader
              + "attribute highp vec4 _glesMultiTexCoord0;\nvarying mediump vec2 v_texCoord0;\n" + kTexMatrix
              + kMainStart + kEye
              + "{\n    vec3 n = vec3(glstate_matrix_invtrans_modelview0 * _glesMultiTexCoord0);\n"
                "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);\n"
                "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
                "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n"
                "    v_texCoord0 = vec2(glstate_matrix_texture0 * vec4(texCoord, 0,0));\n}\n"
              + kMainEnd,
          plainFragment },
        { "object linear", OneStage(2, false, true),
          std::string(kMVP) + kHeader
              + "attribute highp vec4 _glesMultiTexCoord0;\nvarying highp vec4 v_texGenObjCoord0;\n" + kTexMatrix
              + kMainStart + "    v_texGenObjCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n" + kMainEnd,
          Fragment("varying highp vec4 v_texGenObjCoord0;\nuniform sampler2D u_sampler0;\n",
                   "\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;\n", "texture2D") },
        { "eye linear, projective", projective,
          std::string(kMVP) + kHeader
              + "attribute highp vec4 _glesMultiTexCoord0;\nvarying mediump vec2 v_texCoord0;\n" + kTexMatrix
              + kMainStart + "    vec4 tmpTexCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n"
              + "    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n" + kMainEnd,
          plainFragment },
        { "cube reflection", OneStage(4, true, true),
          std::string(kMVP) + kModelView + kHeader
              + "attribute highp vec4 _glesMultiTexCoord0;\nvarying highp vec3 v_texCoord0;\n" + kTexMatrix
              + kMainStart + kEye + "    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);\n"
              + "{\n    vec3 n = v_texCoord0.xyz;\n    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n"
              + kMainEnd,
          cubeFragment },
        { "cube normal", OneStage(5, true, true),
          std::string(kMVP) + kHeader
              + "attribute highp vec4 _glesMultiTexCoord0;\nvarying highp vec3 v_texCoord0;\n" + kTexMatrix
              + kMainStart + "    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);\n" + kMainEnd,
          cubeFragment },
        { "cube without a matrix", OneStage(0, true, false),
          std::string(kMVP) + kHeader
              + "attribute mediump vec4 _glesMultiTexCoord0;\nvarying highp vec3 v_texCoord0;\n" + kMainStart
              + "    v_texCoord0 = vec3(_glesMultiTexCoord0);\n" + kMainEnd,
          cubeFragment },
    };
    for (const Case& c : table)
    {
        EXPECT_EQ(GenerateFixedFunctionVertexSource(c.key, 200), c.vertex) << c.name;
        EXPECT_EQ(GenerateFixedFunctionFragmentSource(c.key, 200), c.fragment) << c.name;
    }
}

// One key is reused throughout, so each part sets the field it varies. Fog factors come from the
// vertex shader and are applied in the fragment shader, while the alpha test leaves no trace in
// the vertex text.
TEST_F(FixedFunctionText, FogAndAlphaTests)
{
    FixedFunctionKey key = PlainKey();
    key.fogMode = 1;
    // Function 5 passes when alpha is greater than the reference, so the discard condition is the
    // opposite, <=. It reads color.a, not the fogged output.
    key.alphaTestFunction = 5;
    EXPECT_EQ(GenerateFixedFunctionFragmentSource(key, 200), "varying lowp vec4 v_color;\n"
                                                             "uniform lowp float _glesAlphaTestReference;\n"
                                                             "varying lowp vec4 _glesFogColorPreMul;\n"
                                                             "varying lowp vec4 _glesFogVar;\n"
                                                             "\nvoid main()\n{\n"
                                                             "    lowp vec4 color = v_color;\n"
                                                             "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n"
                                                             "    if (color.a <=_glesAlphaTestReference)\n"
                                                             "        discard;\n"
                                                             "}\n");
    const std::string fogDeclarations = "uniform highp vec4 _glesFogParams;\n"
                                        "uniform lowp vec4 _glesFogColor;\n"
                                        "varying lowp vec4 _glesFogColorPreMul;\n"
                                        "varying lowp vec4 _glesFogVar;\n";
    // The fog colour's share is worked out per vertex, leaving one multiply and one add per pixel.
    // With _glesFogVar.a forced to 1.0, the alpha share is _glesFogColor.a * (1 - 1) = 0, so fog
    // does not alter alpha.
    const std::string premultiply = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    const std::string exp2Var = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    // Mode 1 is linear in gl_Position.z, mode 2 exponential, and mode 3 squares the product first.
    // If parameter times z is 2, mode 2 gives exp2(-2) = 0.25 and mode 3 gives exp2(-4) = 0.0625.
    // The clamp keeps the factor within 0 to 1.
    const struct
    {
        int mode;
        std::string body;
    } fogs[] = {
        { 1, "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n" },
        { 2, "    float _patchFog = _glesFogParams.y * gl_Position.z;\n" + exp2Var },
        { 3, "    float _patchFog = _glesFogParams.x * gl_Position.z;\n    _patchFog = _patchFog * _patchFog;\n" + exp2Var },
    };
    for (const auto& fog : fogs)
    {
        key.fogMode = int8_t(fog.mode);
        const std::string expected = std::string(kMVP) + kHeader + fogDeclarations + kMainStart + fog.body + premultiply
            + kMainEnd;
        EXPECT_EQ(GenerateFixedFunctionVertexSource(key, 200), expected) << "fog mode " << fog.mode;
    }

    // Without this the fog varyings and the blend would stay in the fragment texts below.
    key.fogMode = 0;
    // Each condition negates the comparison that lets a pixel through: function 2 passes alpha
    // less than the reference, so it discards at >=. Function 1 lets nothing through and needs no
    // condition. Function 5 was checked above together with fog.
    const struct
    {
        int function;
        const char* test;
    } alphaTests[] = { { 1, "        discard;\n" },
                       { 2, "    if (color.a >=_glesAlphaTestReference)\n        discard;\n" },
                       { 3, "    if (color.a !=_glesAlphaTestReference)\n        discard;\n" },
                       { 4, "    if (color.a >_glesAlphaTestReference)\n        discard;\n" },
                       { 6, "    if (color.a ==_glesAlphaTestReference)\n        discard;\n" },
                       { 7, "    if (color.a <_glesAlphaTestReference)\n        discard;\n" } };
    for (const auto& test : alphaTests)
    {
        key.alphaTestFunction = uint8_t(test.function);
        EXPECT_EQ(GenerateFixedFunctionFragmentSource(key, 200),
                  std::string("varying lowp vec4 v_color;\nuniform lowp float _glesAlphaTestReference;\n"
                              "\nvoid main()\n{\n    lowp vec4 color = v_color;\n    gl_FragColor = color;\n")
                      + test.test + "}\n")
            << "function " << test.function;
    }
    // Function 8 lets every pixel pass, so the text has no use for a reference, the same outcome
    // as 0 in PlainKey.
    key.alphaTestFunction = 8;
    EXPECT_EQ(GenerateFixedFunctionFragmentSource(key, 200).find("_glesAlphaTestReference"), std::string::npos);
}

// The last argument picks the channels: 0 for one statement covering colour and alpha, 1 for
// colour, 2 for alpha. Calls append to text, and colour has to come first: operations 6 and 7
// assign a whole vec4, whose alpha the second statement then overwrites.
std::string Statement(uint32_t colour, uint32_t alpha)
{
    std::string text;
    if (colour == alpha)
        TranslateCombiner(text, 0, colour, 0);
    else
    {
        TranslateCombiner(text, 0, colour, 1);
        TranslateCombiner(text, 0, alpha, 2);
    }
    return text;
}

// Checks single statements without a shader around them. Source codes are 0 for the previous
// stage, 1 the texture, 2 the constant and 3 the vertex colour. Operand bit 0 takes alpha, bit 1
// one minus the value.
TEST_F(FixedFunctionText, CombinerStatements)
{
    // Word layout: B source bits 0-1, B operand 2-7, operation 8-15, A source 16-17,
    // A operand 18-23, scale 24-31.
    auto word = [](int op, int sourceA, int operandA, int sourceB, int operandB, int scale) {
        // For example word(1, 1, 0, 3, 0, 2) is 3 | 0x100 | 0x10000 | 0x02000000 = 0x02010103:
        // texture times vertex colour, doubled. Arguments are not masked, so one too wide for its
        // field spills into the next.
        return uint32_t(sourceB) | (uint32_t(operandB) << 2) | (uint32_t(op) << 8) | (uint32_t(sourceA) << 16)
            | (uint32_t(operandA) << 18) | (uint32_t(scale) << 24);
    };
    struct Case
    {
        uint32_t colour, alpha;
        const char* expected;
    };
    // The two-argument rows cover 0 replace, 1 multiply, 2 add, 3 add minus 0.5, 4 subtract, and
    // the dot products 6 and 7. Those centre both inputs on 0.5: (1, 0.5, 0.5) with itself gives 4
    // * 0.5 * 0.5 = 1. In the three-argument rows bit 15 marks the form, bits 8-9 hold the third
    // source C and bits 13-14 the function: 0 mixes from B to A by C, 1 gives A * C + B.
    const Case table[] = {
        { word(0, 1, 0, 0, 0, 1), word(0, 1, 0, 0, 0, 1), "        color = (texture).rgba;\n" },
        { word(1, 1, 0, 3, 0, 2), word(1, 1, 0, 3, 0, 2), "        color = (texture).rgba * (v_color).rgba * float(2.0);\n" },
        { word(2, 2, 1, 0, 2, 1), word(4, 0, 3, 1, 0, 1),
          "        color.rgb = ((_glesTextureEnvColor0).aaa + (vec4(1.0) - prev).rgb);\n"
          "        color.a = ((vec4(1.0) - prev).a - (texture).a);\n" },
        { word(3, 1, 0, 0, 0, 1), word(3, 1, 0, 0, 0, 1), "        color = ((texture).rgba + (prev).rgba - vec4(0.5));\n" },
        { word(6, 1, 0, 0, 0, 1), word(0, 1, 1, 0, 0, 1),
          "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n"
          "        color.a = (texture).a;\n" },
        { word(7, 1, 0, 0, 0, 1), word(1, 1, 0, 0, 0, 1),
          "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n"
          "        color.a = (texture).a * (prev).a;\n" },
        // Three-argument forms: interpolate by the constant's alpha (source 2, operand bits 0 -> alpha).
        { word(0, 1, 0, 0, 0, 1) | 0x8000u | (2u << 8), word(0, 1, 0, 0, 0, 1) | 0x8000u | (2u << 8),
          "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n" },
        { word(0, 1, 0, 0, 0, 1) | 0x8000u | (1u << 13) | (3u << 8), word(0, 1, 0, 0, 0, 1) | 0x8000u | (1u << 13) | (3u << 8),
          "        color = ((texture).rgba * (v_color).aaaa + (prev).rgba);\n" },
    };
    for (const Case& c : table)
        EXPECT_EQ(Statement(c.colour, c.alpha), c.expected) << std::hex << c.colour << " " << c.alpha;

    LogMessageCapture log;
    // An operation without a translation still yields a valid statement, constant white, so the
    // problem shows up in the log rather than as a syntax error.
    EXPECT_EQ(Statement(word(12, 1, 0, 0, 0, 1), word(12, 1, 0, 0, 0, 1)), "        color = vec4(1.0);\n");
    EXPECT_TRUE(log.Contains("Error: Unsupported combiner operation 12"));
    // Function 2 in bits 13-14 falls back to the mix. The third source bits are 0, so the weight
    // is the previous stage's alpha.
    const uint32_t unsupported = word(0, 1, 0, 0, 0, 1) | 0x8000u | (2u << 13);
    EXPECT_EQ(Statement(unsupported, unsupported), "        color = mix((prev).rgba, (texture).rgba, (prev).a);\n");
    EXPECT_TRUE(log.Contains("Combiner function not supported by OpenGLES, defaulting to LERP!"));
}
}
