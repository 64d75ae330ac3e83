/*
 * Exercises shader text on its way to a runtime shader: ParseShaderText builds a tree, and
 * ParseShader goes on to turn that tree into an IntShader. Parser tests read the tree and the
 * collected errors directly, without installing a device. Conversion and runtime tests first
 * create a DeviceScope, which installs a recording device and a program factory for the life of
 * the test. Expected values are raw numbers rather than named constants, so renumbering an enum or
 * repacking a word shows up here. Tags, keywords and device caps are process-wide state, which is
 * why some tests use fresh words or restore what they change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderLookup.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TintforgeTestSupport.h"

using namespace Tintforge;
using namespace TintforgeTest;

namespace
{
// Fixes the renderer at 4, the same default that DeviceScope and Convert use. A null result means
// that no tree was built; a tree can still come with entries in errors.
std::unique_ptr<ParserShader> Parse(const std::string& text, ShaderErrorList& errors)
{
    return ParseShaderText(text.data(), text.size(), 4, errors);
}

// Despite the name, sub and pass can select any entry. Neither the indices nor the cast are
// checked, so the entry has to exist and be a ParserPass, not another kind of pass.
const ParserPass& FirstPass(const ParserShader& shader, int sub = 0, int pass = 0)
{
    return static_cast<const ParserPass&>(*shader.subShaders[size_t(sub)]->passes[size_t(pass)]);
}
}

// Settings written in the SubShader reach both passes. The first pass shows what is inherited, the
// second what a pass can replace.
TEST(ShaderParser, InheritsStateTagsAndNamesThroughBlocks)
{
    ShaderErrorList errors;
    const auto shader = Parse(R"(Shader "S" {
        Properties { [hideininspector] [Other] _V ("v", Float) = (1,2,3)  _F ("f", Int) = 2
                     _T ("t", 2D) = "white" { TexGen SphereMap 3D } }
        SubShader { Tags { "RenderType" = "Opaque" } Cull Off Name "base" LOD 200
            Pass { Tags { "RenderType" = "Transparent" } Blend SrcAlpha OneMinusSrcAlpha ZTest Always }
            Pass { Name "Two" Cull Back Blend One One, Zero One AlphaTest Greater 0.5 ColorMask RGB
                   Stencil { Ref 2 Comp Equal Pass Keep } Material { Diffuse (1, 0, 0) }
                   Fog { Mode Global Color (0, 0, 0, 0) }
                   SetTexture [_T] { combine texture * primary + constant Quad }
                   SetTexture [_T] { combine texture * primary Double, texture } } }
        Fallback "F", 1 })",
                              errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(errors.Size(), 0u);
    ASSERT_EQ(shader->properties.size(), 3u);
    // _V is declared Float, but its default in parentheses makes it a vector. The fourth
    // component, left out of (1,2,3), is filled with 1.
    EXPECT_EQ(shader->properties[0].type, kParserPropertyVector);
    // The attribute is recognised in lower case and becomes a flag, so it is absent from the
    // attribute list, where the unknown "Other" stays.
    EXPECT_EQ(shader->properties[0].flags, kParserPropertyHideInInspector);
    EXPECT_EQ(shader->properties[0].attributes, std::vector<std::string>{"Other"});
    EXPECT_EQ(shader->properties[0].defaultValue[3], 1.0f);
    EXPECT_EQ(shader->properties[1].type, kParserPropertyFloat);
    // The dimension follows the declared type 2D; the word 3D inside the braces does not change
    // it.
    EXPECT_EQ(shader->properties[2].textureDimension, 2);
    EXPECT_EQ(shader->properties[2].texGenMode, 1);
    EXPECT_EQ(shader->properties[2].textureDefault, "white");
    EXPECT_EQ(shader->fallbackName, "F");

    const ParserSubShader& sub = *shader->subShaders[0];
    EXPECT_EQ(sub.lod, 200);
    const ParserPass& first = FirstPass(*shader);
    // The pass has no Name of its own: "base" comes from the SubShader and is stored in upper
    // case. UsePass lookups depend on that spelling.
    EXPECT_EQ(first.state.name, "BASE");
    EXPECT_EQ(first.state.cull.value, 0.0f);
    EXPECT_EQ(first.state.srcBlend.value, 5.0f);
    // Without a second pair after a comma, alpha takes the colour factors, so OneMinusSrcAlpha
    // gives 10 here as well.
    EXPECT_EQ(first.state.dstBlendAlpha.value, 10.0f);
    EXPECT_EQ(first.state.zTest.value, 8.0f);
    // For tags the outer block wins: the SubShader's Opaque stays although the pass asks for
    // Transparent. State such as Cull goes the other way, as the second pass shows.
    EXPECT_EQ(first.state.tags.at(GetShaderTagID("RenderType")), GetShaderTagID("Opaque"));

    const ParserPass& second = FirstPass(*shader, 0, 1);
    EXPECT_EQ(second.state.name, "TWO");
    EXPECT_EQ(second.state.cull.value, 2.0f);
    EXPECT_EQ(second.state.srcBlend.value, 1.0f);
    // The pair after the comma sets alpha apart from colour: source colour One is 1, source alpha
    // Zero is 0.
    EXPECT_EQ(second.state.srcBlendAlpha.value, 0.0f);
    EXPECT_EQ(second.state.alphaTest.value, 5.0f);
    EXPECT_EQ(second.state.alphaTestRef.value, 0.5f);
    // 14 is 8 + 4 + 2: three channels are on, and bit 0, left for alpha, is off.
    EXPECT_EQ(second.state.colorMask.value, 14.0f);
    EXPECT_EQ(second.state.stencilRef.value, 2.0f);
    EXPECT_EQ(second.state.stencilOp.comp.value, 3.0f);
    // Three components were given; the missing alpha is filled with 1.
    EXPECT_EQ(second.state.diffuse.components[3].value, 1.0f);
    EXPECT_EQ(second.state.fogMode, -1);
    // A colour written as numbers refers to no property, hence -1. The fog start, which the block
    // leaves out, still refers to one.
    EXPECT_EQ(second.state.fogColor.vectorProperty.index, -1);
    EXPECT_TRUE(second.state.fogStart.property.IsValid());
    ASSERT_EQ(second.textureStages.size(), 2u);
    // Both stages begin with texture * primary, but differ in what follows. The second has its own
    // expression after the comma, so its alpha word is compared separately.
    EXPECT_EQ(second.textureStages[0].colorCombiner, 0x0401A302u);
    EXPECT_EQ(second.textureStages[1].colorCombiner, 0x02010103u);
    EXPECT_EQ(second.textureStages[1].alphaCombiner, 0x01050004u);
}

TEST(ShaderParser, TagRegistryFoldsCaseAndKeepsTheFirstSpelling)
{
    // Fresh words: the registry keeps the IDs other tests rely on.
    ShaderErrorList errors;
    ASSERT_NE(Parse(R"(Shader "S" { SubShader { Tags { "QueueWord" = "TransparentWord" } Pass { } } })", errors),
              nullptr);
    // The value gets its ID before the key does, so the two fresh words end up as neighbours in
    // that order. Any earlier use of either word in the process would break the + 1 below.
    const int valueID = GetShaderTagID("transparentword");
    EXPECT_EQ(GetShaderTagID("queueword"), valueID + 1);
    // The name comes back as the shader text spelled it, although the lookup above used lower
    // case.
    EXPECT_EQ(GetShaderTagName(valueID + 1), "QueueWord");
    // An ID that was not handed out yields a placeholder name instead of failing.
    EXPECT_EQ(GetShaderTagName(-5), "<unknown tag>");
}

// Errors inside program blocks are collected while parsing goes on, so the tree survives with the
// usable programs in it.
TEST(ShaderParser, ProgramBlocksReportTheirErrors)
{
    ShaderErrorList errors;
    const auto shader = Parse(R"(Shader "S" { SubShader { Pass {
        Program "vp" { SubProgram "gles " { "!!GLES a" SetTexture [_A] 2D SetTexture [_B] 2D } }
        Program "vp" { SubProgram "gles " { "!!GLES b" } SubProgram "d3d9" { "x" } }
        Program "xp" { } } } })",
                              errors);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(errors.Size(), 2u);
    EXPECT_EQ(errors.GetEntries().begin()->message, "Shader program of type 'vp' already exists");
    EXPECT_EQ(errors.GetEntries().begin()->line, 3);
    EXPECT_EQ(std::next(errors.GetEntries().begin())->message, "Shader program had errors");
    const ParserPass& pass = FirstPass(*shader);
    // Slot 1 holds the "vp" program; the other tests index it the same way.
    ASSERT_NE(pass.programs[1], nullptr);
    ASSERT_EQ(pass.programs[1]->subPrograms.size(), 2u); // the null device filters no platform
    // The later block replaces the earlier one despite the error: the first had one subprogram
    // with text a, the kept one has two and starts with b.
    EXPECT_EQ(pass.programs[1]->subPrograms[0]->programText, "!!GLES b");
}

TEST(ShaderParser, NumbersTooLargeForAnIntegerSaturate)
{
    // Forty digits read as infinity: where the grammar wants an integer it takes the largest.
    const std::string huge(40, '9');
    ShaderErrorList errors;
    // The same forty digits go through three places: the LOD, a vector's dimension and, with a
    // minus sign, a matrix index.
    const auto shader = Parse("Shader \"S\" { SubShader { LOD " + huge + " Pass { Program \"vp\" { SubProgram \"gles \" {"
                              " \"!!GLES v\" Vector 0 [_V] " + huge + " Matrix -" + huge + " [_M] 2 } } } } }",
                              errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->subShaders[0]->lod, 2147483647);
    const ParserPass& pass = FirstPass(*shader);
    ASSERT_NE(pass.programs[1], nullptr);
    const ParserSubProgram& sub = *pass.programs[1]->subPrograms[0];
    ASSERT_EQ(sub.valueParams.size(), 1u);
    EXPECT_EQ(sub.valueParams[0].dimension, 2147483647);
    ASSERT_EQ(sub.matrixParams.size(), 1u);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would give a wider type.
    EXPECT_EQ(sub.matrixParams[0].index, -2147483647 - 1);
}

TEST(ShaderParser, SyntaxErrorsAndDeepNestingGiveNoTree)
{
    // None of the 6000 blocks is closed. The nesting has to exceed what the parser's stack holds;
    // a parser that got through it would meet the end of the text and report a syntax error
    // instead.
    const std::string deep = "Shader \"S\" { " + [] {
        std::string text;
        for (int i = 0; i < 6000; ++i)
            text += "Category { ";
        return text;
    }();
    struct Case
    {
        std::string text;
        std::string message;
    };
    // The first three cases cover a misspelled keyword, Properties placed after a SubShader, and a
    // state command following SetTexture.
    const Case cases[] = {
        {R"(Shader "S" { SubShader { Passs { } } })", "Parse error: syntax error"},
        {R"(Shader "S" { SubShader { Pass { } } Properties { } })", "Parse error: syntax error"},
        {R"(Shader "S" { SubShader { Pass { SetTexture [_A] ZWrite Off } } })", "Parse error: syntax error"},
        {deep, "Parse error: memory exhausted"},
    };
    for (const Case& c : cases)
    {
        // A fresh list for each case, so the size check proves that one failure gives exactly one
        // error.
        ShaderErrorList errors;
        EXPECT_EQ(Parse(c.text, errors), nullptr);
        ASSERT_EQ(errors.Size(), 1u);
        EXPECT_EQ(errors.GetEntries().begin()->message, c.message);
    }
}

// A binding that is not allowed is an error, but not a syntax error: the tree is still returned
// and the other binding holds.
TEST(ShaderParser, ChannelBindingValidity)
{
    ShaderErrorList errors;
    const auto shader = Parse(
        R"(Shader "S" { SubShader { Pass { BindChannels { Bind "color", color Bind "COLOR", normal } } } })", errors);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.GetEntries().begin()->message, "Invalid channel binding (2 to 3)");
    // Both spellings of "color" mean source 2. The valid line binds target 2 to it; the refused
    // line leaves target 3 at -1, which is unbound.
    EXPECT_EQ(FirstPass(*shader).state.channels.sourceOfTarget[2], 2);
    EXPECT_EQ(FirstPass(*shader).state.channels.sourceOfTarget[3], -1);
}

// The mask has 64 bits, while the registry can hand out higher indices. Such keywords must be
// ignored rather than wrapped around to a low bit.
TEST(ShaderParser, KeywordIndicesPastTheMaskEnableNothing)
{
    ParserSubProgram sub;
    std::vector<std::string> names;
    // Seventy distinct names cannot share 64 bits, so some of them land past the mask wherever the
    // numbering starts. Wrapped around, index 64 would become 64 - 64 = 0, the bit tested below.
    for (int i = 0; i < 70; ++i)
        names.push_back("KEYWORD_FILL_" + std::to_string(i));
    sub.SetKeywords({names.back()});
    EXPECT_EQ(sub.keywordMask & 1u, 0u);
    sub.SetKeywords(names);
    EXPECT_EQ(sub.keywordMask & 1u, 0u); // index 64 and above would have set "SPOT"
    // A full registry would merge every later keyword of other tests; the built-ins keep their indices.
    CleanupShaderKeywords();
}

TEST(ShaderConversion, ByteOrderMarkAndFallbackToItself)
{
    // Declared first and therefore destroyed last, so the device and program factory stay
    // installed until the shader is gone.
    DeviceScope device;
    std::vector<int32_t> dependencies;
    std::unique_ptr<ParserShader> parsed;
    ShaderErrorList errors;
    // The three bytes of the UTF-8 mark must be skipped before the grammar starts. The last hex
    // escape ends by itself, since S is not a hex digit.
    const std::string text = "\xEF\xBB\xBFShader \"Self\" { SubShader { Pass { } } Fallback \"Self\" }";
    std::unique_ptr<IntShader> shader(
        ParseShader(text.data(), text.size(), dependencies, false, parsed, errors, 4, nullptr));
    ASSERT_NE(shader, nullptr);
    // Falling back to itself is reported and the name is cleared, but the shader remains usable.
    EXPECT_TRUE(shader->fallbackName.empty());
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.GetEntries().begin()->message, "can't fallback to the same shader name 'Self'");

    ShaderErrorList bomErrors;
    // The length of 2 cuts the mark short, so it is not skipped and the text gives no tree.
    EXPECT_EQ(ParseShaderText("\xEF\xBB", 2, 4, bomErrors), nullptr);
}

TEST(ShaderConversion, UsePassAndFallbackFindOtherShaders)
{
    DeviceScope device;
    MapLookup lookup;
    std::vector<int32_t> dependencies;
    std::unique_ptr<ParserShader> parsed;
    ShaderErrorList errors;
    const std::string baseText = R"(Shader "Base" { SubShader { Pass { Name "Shadow" } Pass { Name "Other" } } })";
    std::unique_ptr<IntShader> base(
        ParseShader(baseText.data(), baseText.size(), dependencies, false, parsed, errors, 4, &lookup));
    ASSERT_NE(base, nullptr);
    // The lookup holds a plain pointer; base keeps ownership and has to outlive the conversions
    // that find it.
    lookup.shaders["Base"] = base.get();

    struct Case
    {
        std::string reference;
        int subShaders;
    };
    // A count of 2 is the shader's own subshader plus the one from Base. With 1, UsePass found
    // nothing, the own subshader was dropped and the fallback's is left. "Base/shadow" fails
    // because pass names are stored in upper case and the reference is not folded.
    const Case cases[] = {{"Base/SHADOW", 2}, {"Base/shadow", 1}, {"/SHADOW", 1}, {"BaseSHADOW", 1},
                          {std::string(300, 'x') + "/SHADOW", 1}, {"Missing/SHADOW", 1}};
    for (const Case& c : cases)
    {
        const std::string text = "Shader \"User\" { SubShader { UsePass \"" + c.reference +
                                 "\" } Fallback \"Base\" }";
        ShaderErrorList useErrors;
        std::unique_ptr<IntShader> user(
            ParseShader(text.data(), text.size(), dependencies, false, parsed, useErrors, 4, &lookup));
        // Even a failed reference leaves a shader, since the fallback still brings a subshader
        // that can run.
        ASSERT_NE(user, nullptr) << c.reference;
        EXPECT_EQ(user->GetSubShaderCount(), c.subShaders) << c.reference;
    }
    // A fallback that is missing leaves the shader as it is; a cycle is not followed.
    lookup.shaders.clear();
    const std::string text = R"(Shader "User" { SubShader { Pass { } } Fallback "Base" })";
    std::unique_ptr<IntShader> alone(
        ParseShader(text.data(), text.size(), dependencies, false, parsed, errors, 4, &lookup));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetSubShaderCount(), 1);
}

TEST(ShaderRuntime, QueueNamesAndRenderPaths)
{
    struct QueueCase
    {
        const char* text;
        bool ok;
        int queue;
    };
    // A name in any case may carry a signed offset, with a blank before it: OVERLAY+5 is 4000 + 5
    // = 4005, GEOMETRY -1 is 2000 - 1 = 1999. A sign without digits, extra letters and a bare
    // number are refused.
    const QueueCase queues[] = {{"transparent", true, 3000}, {"OVERLAY+5", true, 4005}, {"GEOMETRY -1", true, 1999},
                                {"ALPHATEST+", false, 0},    {"GEOMETRYX", false, 0},   {"2000", false, 0}};
    for (const QueueCase& c : queues)
    {
        int queue = 0;
        EXPECT_EQ(ParseQueue(c.text, queue), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(queue, c.queue) << c.text;
        }
    }

    DeviceScope device;
    std::vector<int32_t> dependencies;
    std::unique_ptr<ParserShader> parsed;
    ShaderErrorList errors;
    const std::string text = R"(Shader "P" {
        SubShader { Pass { Tags { "LightMode" = "Vertex" } } }
        SubShader { Tags { "Queue" = "Transparent" } Pass { Tags { "LightMode" = "forwardbase" } } } })";
    std::unique_ptr<IntShader> shader(
        ParseShader(text.data(), text.size(), dependencies, false, parsed, errors, 4, nullptr));
    ASSERT_NE(shader, nullptr);
    shader->PostLoad();
    // Path 0 is served by the subshader whose pass is tagged Vertex. Neither subshader serves path
    // 2, hence -1.
    EXPECT_EQ(shader->pathSubShaders[0], 0);
    EXPECT_EQ(shader->pathSubShaders[2], -1);
    EXPECT_EQ(shader->GetSubShaderQueue(1), 3000);
    // The Transparent tag counts for subshader 1 alone; the shader's own queue stays at 2000.
    EXPECT_EQ(shader->queue, 2000);

    const std::string always = R"(Shader "A" { SubShader { Pass { } } })";
    std::unique_ptr<IntShader> flat(
        ParseShader(always.data(), always.size(), dependencies, false, parsed, errors, 4, nullptr));
    ASSERT_NE(flat, nullptr);
    flat->PostLoad();
    // 5 is 1 + 4, bits 0 and 2: a pass without a LightMode serves both paths, so the single
    // subshader is found for each.
    EXPECT_EQ(flat->GetSubShader(0).renderPathFlags, 5u);
    EXPECT_EQ(flat->pathSubShaders[0], 0);
    EXPECT_EQ(flat->pathSubShaders[2], 0);
}

TEST(ShaderRuntime, VariantScoringPicksTheNearestAndScoresOncePerMask)
{
    DeviceScope device;
    ShaderErrorList errors;
    const uint64_t a = 1u << 20, b = 1u << 21, c = 1u << 22;
    Program* program = new Program(3, 1);
    SubProgram* none = new SubProgram("!!GLES", errors, nullptr);
    SubProgram* onlyA = new SubProgram("!!GLES", errors, nullptr);
    SubProgram* both = new SubProgram("!!GLES", errors, nullptr);
    program->AddVariant(none, 0);
    program->AddVariant(onlyA, a);
    program->AddVariant(both, a | b);
    // An exact match wins. For a | b | c no variant has c, and the one sharing two keywords beats
    // the one sharing one.
    EXPECT_EQ(program->GetVariant(a, nullptr), onlyA);
    EXPECT_EQ(program->GetVariant(a | b | c, nullptr), both);
    EXPECT_EQ(program->GetVariant(0, nullptr), none);
    EXPECT_EQ(program->GetVariant(a, nullptr), onlyA);
    // Four lookups used three different masks. The second request for a reuses the earlier answer,
    // so the count stays at 3.
    EXPECT_EQ(program->GetScoringCount(), 3);
    program->Release();

    Program* pair = new Program(2, 1);
    SubProgram* first = new SubProgram("!!GLES", errors, nullptr);
    pair->AddVariant(first, a);
    pair->AddVariant(new SubProgram("!!GLES", errors, nullptr), b);
    // Neither variant has c and each carries one keyword that was not asked for, so the tie goes
    // to the one added first.
    EXPECT_EQ(pair->GetVariant(c, nullptr), first);
    pair->Release();
}

TEST(ShaderConversion, VariantGroupsKeepTheSupportedHalfAndSkipNativeShadowsWithoutSupport)
{
    DeviceScope device(kGfxRendererOpenGLES20);
    const bool savedNative = GetDeviceCaps().hasNativeShadowMaps;
    GetDeviceCaps().hasNativeShadowMaps = false;
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "V" { SubShader { Pass { Program "vp" {
        SubProgram "gles " { Keywords { "GROUP_A" } "!!GLES unsupported" }
        SubProgram "gles " { Keywords { "GROUP_A" } "!!GLES a" }
        SubProgram "gles " { Keywords { "SHADOWS_NATIVE" } "!!GLES native" }
        SubProgram "gles " { Keywords { "SHADOWS_SCREEN" } "!!GLES screen" }
        SubProgram "gles " { "!!GLSL never on this device" } } } } })",
                          errors, nullptr, kGfxRendererOpenGLES20);
    // Restored before the first ASSERT, because a failing ASSERT returns from the test and would
    // leave the changed caps to later tests.
    GetDeviceCaps().hasNativeShadowMaps = savedNative;
    ASSERT_NE(shader, nullptr);
    Program* program = shader->GetSubShader(0).GetPass(0)->renderState.GetProgram(1);
    ASSERT_NE(program, nullptr);
    // Two of five remain: the supported GROUP_A and the screen shadows. The unsupported twin gives
    // way, native shadows are skipped with the cap off, and the factory returns null for text that
    // does not start with "!!GLES".
    ASSERT_EQ(program->GetVariantCount(), 2);
    EXPECT_TRUE(program->GetVariantAt(0)->IsSupported());
    // The shift is done in 64 bits because a keyword index may be 32 or more.
    EXPECT_EQ(program->GetVariantMask(1), uint64_t(1) << GetShaderKeywordIndex("SHADOWS_SCREEN"));
    program->GetChannelsMask();
    EXPECT_TRUE(program->HasShadowVariants());
}

TEST(ShaderConversion, PlatformFilterDependsOnTheRenderer)
{
    const std::string text = R"(Shader "P" { SubShader { Pass { Program "vp" {
        SubProgram "gles " { "!!GLES a" } SubProgram "d3d9 " { "!!GLES b" } SubProgram "glesdesktop " { "!!GLES c" } } } } })";
    // OpenGL ES 2.0 keeps just the "gles " entry, while 3.0 keeps all three. The renderer is
    // passed to the parser directly, so no device is installed.
    for (const auto& [renderer, count] : {std::pair{kGfxRendererOpenGLES20, 1u}, std::pair{kGfxRendererOpenGLES30, 3u}})
    {
        ShaderErrorList errors;
        auto parsed = ParseShaderText(text.data(), text.size(), renderer, errors);
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(FirstPass(*parsed).programs[1]->subPrograms.size(), count) << renderer;
    }
}

// K1 has no supported variant to take its place, unlike GROUP_A in the test of variant groups.
// That is enough to reject the pass, although K2 works, and with it the only subshader.
TEST(ShaderConversion, UnusableProgramsMakeThePassUnsupported)
{
    DeviceScope device(kGfxRendererOpenGLES20);
    ShaderErrorList errors;
    auto shader = Convert(R"(Shader "U" { SubShader { Pass { Program "vp" {
        SubProgram "gles " { Keywords { "K1" } "!!GLES unsupported" }
        SubProgram "gles " { Keywords { "K2" } "!!GLES fine" } } } } })",
                          errors, nullptr, kGfxRendererOpenGLES20);
    EXPECT_EQ(shader, nullptr);
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.GetEntries().begin()->message, "No subshaders can run on this graphics card");
}
