// Token streams and parse trees of a corpus of small shader texts, compared
// with reviewed golden files (Tests/Golden/<name>.shader -> .tokens, .tree),
// parsed for the OpenGL ES 2.0 device. Texts named "lexer-..." are only
// scanned; a text named "bad-..." must not parse, and its .tree holds just the
// error list. Set TINTFORGE_UPDATE_GOLDEN=1 to rewrite the golden files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderLexer.h"
#include "Runtime/Shaders/Tintforge/ShaderParserState.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "ShaderGrammar.hpp"

using namespace Tintforge;

namespace
{
// Opens in binary so that CR, LF and NUL bytes reach the lexer and the comparison exactly as they
// are on disk. A file that can't be opened reads as the empty string, so a missing golden file is
// compared as if it were empty.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// "%g" keeps six significant digits and drops trailing zeros: 1.0f prints as 1, 0.5f as 0.5 and a
// third as 0.333333. Last-bit differences of a float therefore stay out of the golden files, and
// the longest such text fits the buffer easily.
std::string Number(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", double(value));
    return buffer;
}

// Codes below 256 are single characters standing for themselves, as is usual for a Bison grammar,
// so 123 prints as '{'. The named tokens lie above that range and get their names from the lexer.
std::string TokenName(int code)
{
    if (code < 256)
        return std::string("'") + char(code) + "'";
    return GetTokenName(code);
}

// Drives the lexer by hand, without the parser. The error list has to be set before the scan
// begins, since the lexer reports into it and not through the return value; the caller appends
// those errors after the tokens.
std::string DumpTokens(const std::string& text, ShaderErrorList& errors)
{
    SetParseErrorList(&errors);
    BeginScan(text.data(), text.size());
    std::string out;
    for (;;)
    {
        // A fresh value for each token, because punctuation and plain keywords carry none and must
        // not show the one before.
        TokenValue value;
        value.pointer = nullptr;
        const int code = NextToken(value);
        if (code == 0)
            break;
        // Asked for after NextToken has returned, so the number is the lexer's line at that
        // moment.
        out += std::to_string(GetLexerLine()) + " " + TokenName(code);
        // The code decides which member of the value may be read. A new token that carries a value
        // needs a case here, or the golden file will show its name alone.
        switch (code)
        {
        case NUMBER: out += " " + Number(value.number); break;
        case STRING:
        case PROPERTYREF:
        case IDENTIFIER:
            out += " \"" + std::string(value.string) + "\"";
            // The string belongs to whoever took the token. It is copied into the output first and
            // then handed back, or it would leak.
            FreeTokenString(value.string);
            break;
        case CULLMODE: case BLENDFACTOR: case BLENDOPERATION: case COMPAREFUNCTION: case STENCILOPERATION:
        case FOGMODE: case TEXGENMODE: case TEXTUREDIMENSION: case COMBINERSOURCE: case COLORMATERIALMODE:
        case CHANNEL: case COLORMASKBITS: out += " " + std::to_string(value.integer); break;
        default: break;
        }
        out += "\n";
    }
    EndScan();
    // The list is the caller's object, so the lexer must not keep pointing to it after the scan.
    SetParseErrorList(nullptr);
    return out;
}

// A state value is either a literal or a reference to a material property, and the reference wins:
// one bound to _Z prints as [_Z], a literal 2 as 2. The brackets keep the two apart in the golden
// file.
std::string Value(const ParserValue& value)
{
    return value.property.IsValid() ? std::string("[") + value.property.GetName() + "]" : Number(value.value);
}

// One property may stand for the whole colour, in which case the components are not looked at.
// Otherwise each component is printed by itself and may be a reference of its own, as in (1, 0,
// [_Blue], 1).
std::string Color(const ParserColor& color)
{
    if (color.vectorProperty.IsValid())
        return std::string("[") + color.vectorProperty.GetName() + "]";
    return "(" + Value(color.components[0]) + ", " + Value(color.components[1]) + ", " + Value(color.components[2]) +
           ", " + Value(color.components[3]) + ")";
}

// By upper-cased name: IDs and first spellings depend on what registered the words first.
std::string Tags(const ShaderTagMap& tags)
{
    // The sorted map also fixes the order of the output, whatever order the tag map is walked in.
    // Each tag brings its own leading blank, so no tags gives an empty string and callers append
    // the result directly.
    std::map<std::string, std::string> named;
    for (const auto& tag : tags)
        named[ToUpper(GetShaderTagName(tag.first))] = ToUpper(GetShaderTagName(tag.second));
    std::string out;
    for (const auto& tag : named)
        out += " " + tag.first + "=" + tag.second;
    return out;
}

std::string Stencil(const ParserStencilOp& op)
{
    return Value(op.pass) + " " + Value(op.fail) + " " + Value(op.zFail) + " " + Value(op.comp);
}

// Fixed width, padded with zeros: 14 becomes 0x0000000E. DumpPass relies on the eight digits when
// it joins two halves of a 64-bit mask.
std::string Hex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%08X", value);
    return buffer;
}

// Prints the states whether or not the text set them, so a changed default shows up in the golden
// files too. The wording and order here are the file format: altering either means rewriting the
// .tree files.
void DumpPass(const ParserPass& pass, std::string& out)
{
    const ParserPassState& s = pass.state;
    out += "    pass \"" + s.name + "\" lod " + std::to_string(s.lod) + " tags" + Tags(s.tags) + "\n";
    out += "      ztest " + Value(s.zTest) + " zwrite " + Value(s.zWrite) + " cull " + Value(s.cull) + " offset " +
           Value(s.offsetFactor) + " " + Value(s.offsetUnits) + "\n";
    out += "      alphatest " + Value(s.alphaTest) + " " + Value(s.alphaTestRef) + " alphatomask " +
           Value(s.alphaToMask) + " colormask " + Value(s.colorMask) + "\n";
    out += "      blend " + Value(s.srcBlend) + " " + Value(s.dstBlend) + ", " + Value(s.srcBlendAlpha) + " " +
           Value(s.dstBlendAlpha) + " op " + Value(s.blendOp) + " " + Value(s.blendOpAlpha) + "\n";
    out += "      lighting " + std::to_string(s.lighting) + " separatespecular " + std::to_string(s.separateSpecular) +
           " colormaterial " + std::to_string(s.colorMaterial) + " color " + Color(s.color) + "\n";
    out += "      material " + Color(s.diffuse) + " " + Color(s.ambient) + " " + Color(s.specular) + " " +
           Color(s.emission) + " shininess " + Value(s.shininess) + "\n";
    out += "      fog " + std::to_string(s.fogMode) + " " + Value(s.fogStart) + " " + Value(s.fogEnd) + " " +
           Value(s.fogDensity) + " " + Color(s.fogColor) + "\n";
    out += "      stencil ref " + Value(s.stencilRef) + " masks " + Value(s.stencilReadMask) + " " +
           Value(s.stencilWriteMask) + " both " + Stencil(s.stencilOp) + " front " + Stencil(s.stencilOpFront) +
           " back " + Stencil(s.stencilOpBack) + "\n";
    out += "      gpuprogram " + std::to_string(s.gpuProgramID) + " bindings";
    // Only targets with their bit in targetMask have a meaningful source. Each prints as
    // source>target, so source 5 bound to target 3 reads 5>3.
    for (int t = 0; t < ParserChannelBinding::kTargetCount; ++t)
        if ((s.channels.targetMask & (1u << t)) != 0)
            out += " " + std::to_string(s.channels.sourceOfTarget[t]) + ">" + std::to_string(t);
    out += " sources " + Hex(s.channels.sourceMask) + "\n";
    for (const ParserTextureStage& stage : pass.textureStages)
        out += "      stage " + std::string(stage.textureProperty.GetName()) + " matrix " +
               (stage.matrixProperty.IsValid() ? stage.matrixProperty.GetName() : "-") + " combine " +
               Hex(stage.colorCombiner) + " " + Hex(stage.alphaCombiner) +
               (stage.hasConstantColor ? " constant " + Color(stage.constantColor) : "") + "\n";
    for (int type = 0; type < kProgramTypeCount; ++type)
    {
        // A pass need not have a program of each type; the printed number is the type's index, so
        // gaps stay visible.
        if (pass.programs[type] == nullptr)
            continue;
        out += "      program " + std::to_string(type) + "\n";
        for (const auto& sub : pass.programs[type]->subPrograms)
        {
            // The 64-bit keyword mask goes out as two 32-bit halves, high half first, and
            // substr(2) drops the second 0x. Bits 32 and 1 together print as 0x0000000100000002.
            out += "        subprogram keywords " + Hex(uint32_t(sub->keywordMask >> 32)) +
                   Hex(uint32_t(sub->keywordMask)).substr(2) + " text \"" + sub->programText + "\"\n";
            for (const auto& p : sub->valueParams)
                out += "          value " + p.name + " kind " + std::to_string(p.kind) + " reg " +
                       std::to_string(p.index) + " dim " + std::to_string(p.dimension) + "\n";
            for (const auto& p : sub->matrixParams)
                out += "          matrix " + p.name + " kind " + std::to_string(p.kind) + " reg " +
                       std::to_string(p.index) + " dim " + std::to_string(p.dimension) + "\n";
            for (const auto& p : sub->textureParams)
                out += "          texture " + p.name + " reg " + std::to_string(p.index) + " sampler " +
                       std::to_string(p.samplerIndex) + " dim " + std::to_string(p.dimension) + "\n";
            for (const auto& p : sub->bufferParams)
                out += "          buffer " + p.name + " reg " + std::to_string(p.index) + "\n";
            // Only the counts of a buffer's values and matrices are printed, so a renamed member
            // inside a buffer doesn't change the tree.
            for (const auto& b : sub->constantBuffers)
                out += "          cbuffer " + b.name + " size " + std::to_string(b.size) + " values " +
                       std::to_string(b.valueParams.size()) + " matrices " + std::to_string(b.matrixParams.size()) +
                       "\n";
            for (const auto& b : sub->constantBufferBindings)
                out += "          bindcb " + b.name + " " + std::to_string(b.index) + "\n";
        }
    }
}

// Walks the tree from the shader down to its passes, in the order in which the parser stored them,
// so a reordering counts as a difference.
std::string DumpTree(const ParserShader& shader)
{
    std::string out = "shader \"" + shader.name + "\" fallback \"" + shader.fallbackName + "\" off " +
                      std::to_string(shader.fallbackOff) + " editor \"" + shader.customEditorName + "\"\n";
    for (const auto& dependency : shader.dependencies)
        out += "dependency \"" + dependency.first + "\" = \"" + dependency.second + "\"\n";
    for (const ParserProperty& p : shader.properties)
    {
        out += "property " + p.name + " \"" + p.description + "\" type " + std::to_string(p.type) + " flags " +
               std::to_string(p.flags) + " default " + Number(p.defaultValue[0]) + " " + Number(p.defaultValue[1]) +
               " " + Number(p.defaultValue[2]) + " " + Number(p.defaultValue[3]);
        // The texture fields are printed for texture properties alone; the four default numbers
        // above are printed for each type, a single float included.
        if (p.type == kParserPropertyTexture)
            out += " texture \"" + p.textureDefault + "\" dim " + std::to_string(p.textureDimension) + " texgen " +
                   std::to_string(p.texGenMode) + " matrix \"" + p.textureMatrix + "\"";
        for (const std::string& attribute : p.attributes)
            out += " [" + attribute + "]";
        out += "\n";
    }
    for (const auto& sub : shader.subShaders)
    {
        out += "  subshader lod " + std::to_string(sub->lod) + " tags" + Tags(sub->tags) + "\n";
        for (const auto& pass : sub->passes)
        {
            // The kind tag is what makes the static_casts valid. The last branch takes whatever is
            // neither a normal pass nor a use pass for a grab pass, so a new kind needs its own
            // branch before it.
            if (pass->GetKind() == kParserPassNormal)
                DumpPass(static_cast<const ParserPass&>(*pass), out);
            else if (pass->GetKind() == kParserPassUse)
                out += "    usepass \"" + static_cast<const ParserUsePass&>(*pass).reference + "\"\n";
            else
            {
                const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(*pass);
                out += "    grabpass \"" + grab.name + "\" texture \"" + grab.textureName + "\" tags" +
                       Tags(grab.tags) + "\n";
            }
        }
    }
    return out;
}

// Keeps the order in which the errors were reported. An empty list gives an empty string, so a
// clean text adds nothing to its golden file.
std::string DumpErrors(const ShaderErrorList& errors)
{
    std::string out;
    for (const ShaderErrorEntry& entry : errors.GetEntries())
        out += std::string(entry.warning ? "warning" : "error") + " line " + std::to_string(entry.line) + ": " +
               entry.message + "\n";
    return out;
}

void Compare(const std::filesystem::path& path, const std::string& actual)
{
    // Being set is enough: the value isn't looked at, so 0 also rewrites. In this mode nothing is
    // compared, and the new files have to be read by a person.
    if (std::getenv("TINTFORGE_UPDATE_GOLDEN") != nullptr)
    {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    // EXPECT lets the loop go on, so one run reports each file that differs.
    EXPECT_EQ(actual, ReadFile(path)) << path;
}
}

TEST(ShaderGolden, TokenStreamsAndTreesMatchTheGoldenFiles)
{
    const std::filesystem::path folder = TINTFORGE_GOLDEN_DIR;
    int texts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        // The golden files lie in the same folder and are skipped here, also when an updating run
        // has just written them.
        if (entry.path().extension() != ".shader")
            continue;
        // Counted so that an empty folder fails at the end instead of passing without a
        // comparison.
        ++texts;
        const std::string text = ReadFile(entry.path());
        ShaderErrorList tokenErrors;
        std::string tokens = DumpTokens(text, tokenErrors);
        tokens += DumpErrors(tokenErrors);
        Compare(std::filesystem::path(entry.path()).replace_extension(".tokens"), tokens);

        const std::string name = entry.path().filename().string();
        // rfind from position 0 is a prefix test. These texts have had their tokens compared and
        // get no .tree file.
        if (name.rfind("lexer-", 0) == 0)
            continue;
        // A second list, because the parser scans the text again and would otherwise repeat the
        // errors of the token pass.
        ShaderErrorList errors;
        const auto tree = ParseShaderText(text.data(), text.size(), 8, errors);
        const bool bad = name.rfind("bad-", 0) == 0;
        // Checks both directions: a "bad-" text that parses fails the test, and so does any other
        // text that doesn't.
        EXPECT_EQ(tree == nullptr, bad) << entry.path();
        // replace_extension changes the path in place, hence the copy. A tree is followed by its
        // warnings, if there are any; without a tree the error list stands alone.
        Compare(std::filesystem::path(entry.path()).replace_extension(".tree"),
                (tree != nullptr ? DumpTree(*tree) : std::string()) + DumpErrors(errors));
    }
    EXPECT_GT(texts, 0);
}
