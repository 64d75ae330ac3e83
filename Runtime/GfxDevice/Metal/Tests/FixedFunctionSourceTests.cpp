// The programs written for fixed-function keys: the rules of their text, and
// that every text compiles in the layer's front end and its GLSL translation
// links on Mesa.

#include <GLES3/gl3.h>

#include <string>

#include "Platform/Metal/Language/GlslTranslator.h"
#include "Platform/Metal/Language/Program.h"
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionSource.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// Combiner words: operation, then (source, operand) of the first two arguments.
uint32_t Word(int operation, int source0, int operand0, int source1 = 0, int operand1 = 0, int scale = 1)
{
    // Bit layout: scale from 24, operand0 at 18, source0 at 16, operation at 8, operand1 at 2,
    // source1 at 0. Sources are 0 previous, 1 texture, 2 the unit's constant, 3 the vertex colour.
    // Operands are 0 colour, 1 alpha, 2 one minus colour, 3 one minus alpha. Word(1, 1, 0, 3, 0,
    // 2) is 0x02010103: texture times vertex colour, doubled. Nothing is masked, so a source above
    // 3 would spill into the operand.
    return uint32_t(scale) << 24 | uint32_t(operand0) << 18 | uint32_t(source0) << 16 | uint32_t(operation) << 8 |
           uint32_t(operand1) << 2 | uint32_t(source1);
}

// A three-argument word of a kind (0 lerp, 1 multiply-add, 2 operation 10, 3 multiply-subtract).
uint32_t Word3(int kind, int source0, int source1, int source2)
{
    // 0x8000 marks the three-argument form, with the kind in the two bits below it and source2 at
    // bit 8. The operand bits stay 0 and the scale is 1. Word3(0, 1, 0, 2) is 0x01018200, a lerp
    // of texture and previous by the constant's alpha.
    return 1u << 24 | uint32_t(source0) << 16 | 0x8000u | uint32_t(kind) << 13 | uint32_t(source2) << 8 |
           uint32_t(source1);
}

const uint32_t kTexture = Word(0, 1, 0);
// Same source as kTexture with operand 1, which reads the alpha: 0x01050000 against 0x01010000.
const uint32_t kTextureAlpha = Word(0, 1, 1);
const uint32_t kTextureTimesPrevious = Word(1, 1, 0, 0, 0);
const uint32_t kPreviousTimesConstant = Word(1, 0, 0, 2, 0);

enum Unit
{
    kPlain,
    kCube,
};

// Builds a key with one unit for each word, at most eight in these tests. The default flag says
// that the mesh has no colours, so the programs take the colour from the constant block; passing 0
// makes them read a vertex attribute.
MetalFixedFunctionKey Key(std::initializer_list<uint32_t> colours, uint16_t flags = kMetalFFNoVertexColor)
{
    MetalFixedFunctionKey key;
    key.flags = flags;
    for (uint32_t word : colours)
    {
        // Colour and alpha get the same word, which makes the writer emit one statement for all
        // four components. Tests that want two statements change alphaCombiners afterwards.
        key.colorCombiners[key.unitCount] = word;
        key.alphaCombiners[key.unitCount] = word;
        ++key.unitCount;
    }
    return key;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The members of a struct in a compiled module, in order.
std::vector<std::pair<std::string, std::string>> Members(const msl::Module& module, const char* name,
                                                         bool withoutBuiltins)
{
    std::vector<std::pair<std::string, std::string>> members;
    const int index = module.FindStruct(name);
    // A struct that is not in the module gives an empty list, not a failure.
    if (index < 0)
        return members;
    for (const msl::StructMember& member : module.structs[size_t(index)].members)
        if (!withoutBuiltins || (member.attribute.kind != msl::Attribute::kPosition &&
                                 member.attribute.kind != msl::Attribute::kPointSize))
            members.emplace_back(member.name, msl::TypeName(member.type));
    return members;
}

// An empty error means that the text compiled and both stages were translated. If the compile
// fails, the shaders stay empty and sameVaryings stays false, so error has to be checked first.
struct Compiled
{
    std::string error;
    msl::GlslShader vertex, fragment;
    bool sameVaryings = false;
};

// Takes a key through the whole chain: generate one text with both programs, compile it to a
// module, then translate each entry point to GLSL. On failure the error carries the generated text
// as well, since the diagnostic alone does not show what was compiled.
Compiled Compile(const MetalFixedFunctionKey& key)
{
    Compiled result;
    const std::string text = GenerateMetalFixedFunctionSource(key);
    msl::Module module;
    msl::Diagnostic diagnostic;
    if (!msl::CompileProgram(text, module, diagnostic))
    {
        result.error = diagnostic.Format() + "\n" + text;
        return result;
    }
    // Names, types and order all have to agree, because the lists are compared element by element.
    result.sameVaryings = Members(module, "ffpMtlVProgOutput", true) == Members(module, "ffpMtlFShaderInput", false);
    if (!msl::TranslateToGlsl(module, module.FindDefinition("ffpMtlVProgMain"), result.vertex, diagnostic) ||
        !msl::TranslateToGlsl(module, module.FindDefinition("ffpMtlFShaderMain"), result.fragment, diagnostic))
        result.error = diagnostic.Format() + "\n" + text;
    return result;
}

// Each string in present has to appear in the vertex or the fragment text; each in absent may
// appear in neither. The strings include tabs, spaces and line ends, so a change in the writer's
// layout fails the test too.
struct KeyCase
{
    const char* what;
    MetalFixedFunctionKey key;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

std::vector<KeyCase> Cases()
{
    std::vector<KeyCase> cases;
    cases.push_back({"no units, lighting off", Key({}),
                     {"\tfloat4 vertexColor = mtl_u.ff_color;\n", "    mtl_o.v_color = vertexColor;\n",
                      "\tmtl_o.fragData0 = color;\n"},
                     {"texture2d", "texcoord", "color [[attribute", "eyePosition", "discard_fragment"}});
    MetalFixedFunctionKey colour = Key({}, 0);
    cases.push_back({"no units, vertex colour", colour,
                     {"\tfloat4 color [[attribute(1)]];\n", "\tfloat4 vertexColor = mtl_i.color;\n"}, {}});
    // The last unit multiplies by its constant, so textureEnvColor7 has to be named. Attributes
    // are numbered over the inputs the key has: with neither colour nor normal, texcoord0 gets 1
    // and texcoord7 gets 8. In the cases with a colour or a normal, that input takes 1.
    MetalFixedFunctionKey eight = Key({kTexture, kTextureTimesPrevious, kTextureTimesPrevious, kTextureTimesPrevious,
                                       kTextureTimesPrevious, kTextureTimesPrevious, kTextureTimesPrevious,
                                       Word(1, 1, 0, 2, 0)});
    cases.push_back({"eight units", eight,
                     {"\ttexture2d<float> tex7 [[texture(7)]], sampler smp7 [[sampler(7)]],\n",
                      "\tfloat3 texcoord7 [[attribute(8)]];\n", "mtl_u.textureEnvColor7", "\t\tfloat4 prev = color;\n"},
                     {}});
    // Bit 0 makes unit 0 a cube. Its coordinate is a direction, so it keeps three components, and
    // the matrix is applied with w = 0, which drops any translation.
    MetalFixedFunctionKey cube = Key({kTexture});
    cube.cubeMask = 1;
    cases.push_back({"a cube unit", cube,
                     {"\ttexturecube<float> tex0 [[texture(0)]]", "\tfloat3 texcoord0;\n",
                      "tex0.sample(smp0, mtl_i.texcoord0.xyz)", "(mtl_u.matrix_texture0 * float4(mtl_i.texcoord0, 0)).xyz"},
                     {}});
    // Unit 1 computes previous times constant and never looks at its texture. The texture argument
    // is still declared, but there is no sample and no coordinate for it.
    MetalFixedFunctionKey unused = Key({kTexture, kPreviousTimesConstant});
    cases.push_back({"a unit its combiners do not read", unused,
                     {"\ttexture2d<float> tex1 [[texture(1)]], sampler smp1 [[sampler(1)]],\n", "/* Combiner 1 */"},
                     {"tex1.sample", "texcoord1"}});
    // Modes 1 to 5, in the order of names below. Modes 4 and 5 produce directions and need a cube
    // unit; mode 2 passes four components and divides by w in the fragment program; modes 1 and 3
    // pass two.
    for (uint32_t mode = 1; mode <= 5; ++mode)
    {
        MetalFixedFunctionKey key = Key({kTexture});
        key.texGenModes[0] = mode;
        key.texMatrixFlags = 1;
        if (mode >= 4)
            key.cubeMask = 1;
        // Only these two modes reflect the view direction, so they need the eye position. For the
        // others the word must not occur at all.
        const bool eye = mode == 1 || mode == 4;
        std::vector<std::string> present = {mode == 2 ? "\tfloat4 texcoord0;\n" : mode >= 4 ? "\tfloat3 texcoord0;\n"
                                                                                              : "\tfloat2 texcoord0;\n"};
        if (eye)
            present.push_back("    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n");
        if (mode == 1)
            present.push_back("float2 texCoord = refl.xy * m + float2(0.5, 0.5);");
        if (mode == 2)
            present.push_back("\tfloat2 texCoord0 = mtl_i.texcoord0.xy / mtl_i.texcoord0.w;\n");
        if (mode == 3)
            present.push_back("    mtl_o.texcoord0 = tmpTexCoord0.xy;\n");
        if (mode == 4)
            present.push_back("reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord0)");
        static const char* const names[] = {"", "sphere map", "object linear", "eye linear", "cube reflection",
                                            "cube normal"};
        cases.push_back({names[mode], key, present, eye ? std::vector<std::string>{} : std::vector<std::string>{"eyePosition"}});
    }
    // Indexed by light type: 0 spot, 1 directional, 2 point. The directional call takes the normal
    // where the other two take the eye position.
    const char* const calls[] = {"computeSpotLight(light0, eyePosition", "computeDirLight(light0, eyeNormal",
                                 "computePointLight(light0, eyePosition"};
    for (uint32_t type = 0; type < 3; ++type)
    {
        // The flags do not say that the mesh lacks colours, yet the texts below must not declare a
        // colour input: lighting without colour material has no use for it.
        MetalFixedFunctionKey key = Key({}, kMetalFFLighting | kMetalFFHasNormals | kMetalFFSpecular |
                                                (type == 1 ? kMetalFFAllLightsDirectional : 0));
        key.lightCount = 2;
        // Light 1 is directional in all three rounds, so each text mixes types except when type is
        // 1. A point light first gives 2 | 1 << 4 = 0x12.
        key.lightTypes = type | 1u << 4;
        std::vector<std::string> present = {calls[type], "computeDirLight(light1, eyeNormal",
                                            "\tfloat3 normal [[attribute(1)]];\n", "pow(HdotN, mat.shininess)",
                                            "    mtl_o.v_color = float4(color, alpha);\n"};
        // With directional lights only, nothing needs the eye position, so the line computing it
        // moves from the wanted strings to the unwanted ones.
        std::vector<std::string> absent = {"vertexColor", "color [[attribute"};
        (type == 1 ? absent : present).push_back("    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n");
        cases.push_back({type == 0 ? "a spot light" : type == 1 ? "directional lights" : "a point light", key, present,
                         absent});
    }
    // No light leaves just the emission and the ambient term. The absent strings include the
    // equals sign, so they rule out computing the normal and the eye position, not every mention
    // of the names.
    MetalFixedFunctionKey noLights = Key({}, kMetalFFLighting | kMetalFFAllLightsDirectional);
    cases.push_back({"lighting without lights", noLights,
                     {"\tfloat3 color = mtl_u.mat_emission.rgb + mtl_u.mat_ambient.rgb * mtl_u.lightmodel_ambient.rgb;\n"},
                     {"eyeNormal =", "float4 eyePosition  =", "vertexColor"}});
    // The vertex colour takes the place of the material's emission, which brings back the colour
    // input that plain lighting leaves out.
    MetalFixedFunctionKey emission = Key({}, kMetalFFLighting | kMetalFFColorMaterialEmission);
    cases.push_back({"colour material emission", emission,
                     {"\tfloat3 color = vertexColor.rgb + mtl_u.mat_ambient.rgb", "\tfloat4 color [[attribute(1)]];\n"},
                     {}});
    // Here the vertex colour stands in for the ambient colour, and the resulting alpha comes from
    // it as well, while the emission stays with the material.
    MetalFixedFunctionKey ambientDiffuse = Key({}, kMetalFFLighting | kMetalFFColorMaterialAmbientDiffuse);
    cases.push_back({"colour material ambient and diffuse", ambientDiffuse,
                     {"\tfloat3 color = mtl_u.mat_emission.rgb + vertexColor.rgb", "    float alpha = vertexColor.a;\n"},
                     {}});
    // Linear fog scales the depth by fogParams.z and adds w; mode 2 uses y and mode 3 uses x. Only
    // mode 3 squares the product, so that line is wanted for 3 and unwanted for 2. fogVar.a is 1,
    // so multiplying by fogVar leaves the colour's alpha as it was.
    for (int8_t fog = 1; fog <= 3; ++fog)
    {
        MetalFixedFunctionKey key = Key({kTexture});
        key.fogMode = fog;
        std::vector<std::string> present = {"    float4 fogColorPreMul;\n    float4 fogVar;\n",
                                            "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n",
                                            "\tmtl_o.fogVar.a = 1.0;\n"};
        std::vector<std::string> absent;
        if (fog == 1)
            present.push_back("mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w");
        else
        {
            present.push_back(fog == 2 ? "mtl_u.fogParams.y * mtl_o.screen_pos.z" : "mtl_u.fogParams.x * mtl_o.screen_pos.z");
            (fog == 3 ? present : absent).push_back("\t_patchFog = _patchFog * _patchFog;\n");
        }
        cases.push_back({fog == 1 ? "linear fog" : fog == 2 ? "exp fog" : "exp2 fog", key, present, absent});
    }
    // The operator is the condition for discarding, the opposite of the test that passes. Test 5
    // passes greater values, so it discards on <=: with a reference of 0.375, an alpha of exactly
    // 0.375 goes. Test 1 passes nothing and 0 is no test, so neither has an operator.
    const struct
    {
        int8_t test;
        const char* line;
    } tests[] = {{1, nullptr}, {2, " >= "}, {3, " != "}, {4, " > "}, {5, " <= "}, {6, " == "}, {7, " < "}, {0, nullptr}};
    for (const auto& t : tests)
    {
        MetalFixedFunctionKey key = Key({kTexture});
        key.alphaTest = t.test;
        std::vector<std::string> present, absent;
        if (t.line != nullptr)
            present = {std::string("    if(color.a") + t.line + "mtl_u.alphaTestReference.a)\n        discard_fragment();\n"};
        else if (t.test == 1)
        {
            // A test that never passes discards every fragment, so there must be no comparison in
            // front of the discard.
            present = {"        discard_fragment();\n"};
            absent = {"if(color.a"};
        }
        else
            absent = {"discard_fragment"};
        cases.push_back({"an alpha test", key, present, absent});
    }
    // The scale sits in the word's top byte and is written as a factor after the operation. A
    // scale of 1 writes none, as the equal words case below shows.
    cases.push_back({"scale 2", Key({Word(1, 1, 0, 3, 0, 2)}), {"mtl_i.v_color).rgba * float(2.0);\n"}, {}});
    cases.push_back({"scale 4", Key({Word(2, 1, 0, 3, 0, 4)}), {"* float(4.0);\n"}, {}});
    cases.push_back({"equal words", Key({kTextureTimesPrevious}),
                     {"        color = (texture).rgba * (prev).rgba;\n"},
                     {"color.rgb =", "color.a ="}});
    MetalFixedFunctionKey different = Key({kTexture});
    different.alphaCombiners[0] = kTextureAlpha;
    cases.push_back({"different words", different,
                     {"        color.rgb = (texture).rgb;\n        color.a = (texture).a;\n"}, {}});
    // One operation for each unit. The three-argument words have their third source read as alpha:
    // Word3(1, 1, 0, 3) becomes texture times the vertex colour's alpha plus previous.
    MetalFixedFunctionKey operations = Key({Word(3, 1, 2, 0, 3), Word(4, 0, 0, 1, 1), Word3(0, 1, 0, 2),
                                            Word(6, 1, 0, 0, 0), Word(7, 1, 0, 2, 0), Word3(1, 1, 0, 3),
                                            Word3(3, 1, 0, 3), Word(6, 1, 0, 0, 0)});
    // Unit 7 repeats unit 3's operation 6 with a different alpha word, so the same operation is
    // also written for the case where colour and alpha are separate statements.
    operations.alphaCombiners[7] = kTextureAlpha;
    cases.push_back({"every operation", operations,
                     {"(float4(1.0) - texture).rgba + (float4(1.0) - prev).aaaa - float4(0.5))",
                      "mix((prev).rgba, (texture).rgba, (mtl_u.textureEnvColor2).a)",
                      "float4(float3(4.0 * dot((texture).rgb - float3(0.5), (prev).rgb - float3(0.5))), (texture).a)",
                      "float3(4.0* dot(", "float4(4.0 * dot(", "(texture).rgba * (mtl_i.v_color).aaaa + (prev).rgba)",
                      "(texture).rgba * (mtl_i.v_color).aaaa - (prev).rgba)"},
                     {}});
    return cases;
}

TEST(MetalFixedFunctionSource, TextsFollowTheKeysAndCompileAndLink)
{
    testsupport::HeadlessGLContext gl(testsupport::HeadlessGLContext::Options{3, 0, 0});
    for (const KeyCase& c : Cases())
    {
        const std::string vertex = GenerateMetalFixedFunctionVertexSource(c.key);
        const std::string fragment = GenerateMetalFixedFunctionFragmentSource(c.key);
        const std::string both = GenerateMetalFixedFunctionSource(c.key);
        // A position of 0 means that the text begins with this header, not merely that it contains
        // it.
        EXPECT_EQ(both.find("#include <metal_stdlib>\nusing namespace metal;\n\n\n/* Vertex Program */\n\n"), 0u);
        EXPECT_TRUE(Has(both, "\n\n/* Fragment Shader */\n\n")) << c.what;
        for (const std::string& part : c.present)
            EXPECT_TRUE(Has(vertex, part) || Has(fragment, part)) << c.what << ": no \"" << part << "\"\n" << both;
        for (const std::string& part : c.absent)
            EXPECT_FALSE(Has(vertex, part) || Has(fragment, part)) << c.what << ": \"" << part << "\"\n" << both;
        const Compiled compiled = Compile(c.key);
        // Stops at the first key that fails, because the GLSL linked below would be empty.
        ASSERT_TRUE(compiled.error.empty()) << c.what << ": " << compiled.error;
        EXPECT_TRUE(compiled.sameVaryings) << c.what << ": the vertex output and fragment input differ";
        // Each program's text also has to compile without the other, so neither may lean on a
        // declaration or header that only the joined text has.
        msl::Module alone;
        msl::Diagnostic diagnostic;
        EXPECT_TRUE(msl::CompileProgram(vertex, alone, diagnostic)) << c.what << ": " << diagnostic.Format();
        EXPECT_TRUE(msl::CompileProgram(fragment, alone, diagnostic)) << c.what << ": " << diagnostic.Format();
        // Without a GL context only the link step is skipped; the checks of the text and the
        // compiles above have already run for this key.
        if (!gl.IsValid())
            continue;
        std::string log;
        EXPECT_TRUE(gl.CompileAndLink(compiled.vertex.source, compiled.fragment.source, log))
            << c.what << ": " << log << "\n"
            << compiled.vertex.source << "\n"
            << compiled.fragment.source;
    }
}

TEST(MetalFixedFunctionSource, UnknownOperationsAndSourcesBecomeOnes)
{
    LogMessageCapture log;
    std::string text;
    WriteMetalCombiner(text, 0, Word3(2, 1, 0, 0), 2);
    EXPECT_EQ(text, "        color.a = float(1.0);\n");
    EXPECT_EQ(log.CountContaining("Error: Unknown combiner operation 10"), 1u);
    text.clear();
    // The arguments after the text are unit, components, operand and source. Source 7 is unknown
    // and becomes ones, and operand 2 still applies its one minus to them, which makes the result
    // zero.
    WriteMetalCombinerArgument(text, 3, 1, 2, 7);
    EXPECT_EQ(text, "(float4(1.0) - float4(1.0)).rgb");
    text.clear();
    WriteMetalCombinerArgument(text, 3, 0, 9, 2);
    EXPECT_EQ(text, "(mtl_u.textureEnvColor3)") << "operands above 3 take no swizzle";
}

// Two keys neither of which orders before the other count as the same program in an ordered cache.
// b is reset to a before each change, so each check sees a single differing field.
TEST(MetalFixedFunctionSource, KeysOrderByWhatEachProgramReads)
{
    MetalFixedFunctionKey a = Key({kTexture});
    MetalFixedFunctionKey b = a;
    b.alphaTest = 5;
    MetalFixedFunctionVertexOrder vertex;
    MetalFixedFunctionFragmentOrder fragment;
    EXPECT_FALSE(vertex(a, b) || vertex(b, a)) << "the vertex program does not read the alpha test";
    EXPECT_TRUE(fragment(a, b) || fragment(b, a));
    b = a;
    b.lightTypes = 2;
    EXPECT_FALSE(fragment(a, b) || fragment(b, a)) << "the fragment shader does not read the lights";
    EXPECT_TRUE(vertex(a, b) || vertex(b, a));
    b = a;
    // a has one unit, so index 3 lies past the count. Combiners left there from a longer key must
    // not lead to a second copy of the same program.
    b.colorCombiners[3] = 7;
    EXPECT_FALSE(vertex(a, b) || vertex(b, a)) << "units past the count do not count";
}

std::string Ranges(const std::vector<MetalBlockRange>& ranges)
{
    // Writes each range as offset+size followed by a space, so 64 bytes at 0 and 16 at 816 read
    // "0+64 816+16 ". No ranges give an empty string.
    std::string text;
    for (const MetalBlockRange& range : ranges)
        text += std::to_string(range.offset) + "+" + std::to_string(range.size) + " ";
    return text;
}

TEST(MetalFixedFunctionSource, ReadsAreTheFieldsEachTextNames)
{
    // Vertex block: matrices mvp 0, mv 64, mv_invt 128, normalMatrix 192, texture i at 256 + 64i;
    // vectors from 768: fogColor, fogParams, lightmodel_ambient, ff_color, mat_ambient, mat_diffuse,
    // mat_specular, mat_shininess, mat_emission, then eight each of light diffuse (912), position
    // (1040), spot direction (1168), attenuation (1296). Fragment block: unit colours at 16i, then the
    // alpha reference at 128.
    MetalFixedFunctionKey unlit = Key({});
    MetalFixedFunctionKey fogged = Key({});
    fogged.fogMode = 3;
    MetalFixedFunctionKey tested = Key({kTextureTimesPrevious, kPreviousTimesConstant});
    tested.alphaTest = 5;
    MetalFixedFunctionKey moved = Key({kTexture});
    moved.texMatrixFlags = 1;
    MetalFixedFunctionKey sphere = Key({kTexture});
    sphere.texGenModes[0] = 1;
    MetalFixedFunctionKey lit = Key({}, kMetalFFLighting | kMetalFFSpecular | kMetalFFHasNormals | kMetalFFNoVertexColor);
    lit.lightCount = 1;
    lit.lightTypes = 2;
    // Fields that touch are joined into one range. Fog reads fogColor and fogParams, giving
    // 768+32. The sphere map reads three matrices in a row, 0+192, and its texture matrix without
    // being flagged for one. In the lit case ff_color at 816 is skipped, which splits 800+16 from
    // 832+96; the latter is five material vectors (80 bytes) plus the first light's diffuse colour
    // at 912.
    const struct
    {
        const char* what;
        MetalFixedFunctionKey key;
        const char* vertex;
        const char* fragment;
    } cases[] = {
        {"unlit, the colour from the block", unlit, "0+64 816+16 ", ""},
        {"exp2 fog", fogged, "0+64 768+32 816+16 ", ""},
        {"a unit's constant and the alpha test", tested, "0+64 816+16 ", "16+16 128+16 "},
        {"a texture matrix", moved, "0+64 256+64 816+16 ", ""},
        {"a sphere map", sphere, "0+192 256+64 816+16 ", ""},
        {"one point light", lit, "0+128 192+64 800+16 832+96 1040+16 1168+16 1296+16 ", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Ranges(MetalFixedFunctionVertexReads(c.key)), c.vertex) << c.what;
        EXPECT_EQ(Ranges(MetalFixedFunctionFragmentReads(c.key)), c.fragment) << c.what;
    }
}
}  // namespace
