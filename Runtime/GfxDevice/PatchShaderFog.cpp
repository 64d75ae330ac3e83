/*
 * Adds fog to a pair of GLSL shaders by inserting text at anchors found with plain searches.
 * PatchShaderFog first declares the uniforms and varyings in both stages, then computes the fog
 * factor in the vertex shader, and finally redirects the fragment output to a local and blends it.
 * Every insertion shifts the text behind it, so later anchors are searched in the already edited
 * source. The helpers pick the strings by fog mode, by per-vertex or per-pixel fog, and by varying
 * or in/out syntax.
 */
#include "Runtime/GfxDevice/PatchShaderFog.h"

#include "Runtime/GfxDevice/GLSLSource.h"
#include "Runtime/GfxDevice/DeviceCaps.h"

namespace patchfog_detail
{
// From version 150 on, GLSL passes values between stages with in/out.
const int kFirstInOutVersion = 150;

// Tried in this order, and the first one present is used. Only output 0 is listed, so further
// colour outputs stay without fog.
const char* const kFragmentOutputs[] = { "gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor" };

// The varyings must match FragmentDeclarations in name and type, or the two stages will not link.
// The fog colour is declared here only for per-vertex fog, which multiplies it in this stage.
const char* VertexDeclarations(bool perVertex, bool inOut)
{
    if (perVertex)
        return inOut ? "uniform highp vec4 _zelvo_FogParams;\nuniform lowp vec4 _zelvo_FogColor;\nout lowp vec4 _zelvo_FogColorPreMul;\nout lowp vec4 _zelvo_FogVar;\n"
                     : "uniform highp vec4 _zelvo_FogParams;\nuniform lowp vec4 _zelvo_FogColor;\nvarying lowp vec4 _zelvo_FogColorPreMul;\nvarying lowp vec4 _zelvo_FogVar;\n";
    return inOut ? "uniform highp vec4 _zelvo_FogParams;\nout lowp float _zelvo_FogVar;\n"
                 : "uniform highp vec4 _zelvo_FogParams;\nvarying lowp float _zelvo_FogVar;\n";
}

// Per-pixel fog needs the fog colour in this stage because the mix happens here; per-vertex fog
// receives it already multiplied.
const char* FragmentDeclarations(bool perVertex, bool inOut)
{
    if (perVertex)
        return inOut ? "in lowp vec4 _zelvo_FogColorPreMul;\nin lowp vec4 _zelvo_FogVar;\n"
                     : "varying lowp vec4 _zelvo_FogColorPreMul;\nvarying lowp vec4 _zelvo_FogVar;\n";
    return inOut ? "uniform lowp vec4 _zelvo_FogColor;\nin lowp float _zelvo_FogVar;\n"
                 : "uniform lowp vec4 _zelvo_FogColor;\nvarying lowp float _zelvo_FogVar;\n";
}

// Returns the statements that set the fog factor: 1 keeps the shader's colour, 0 gives pure fog.
// For kFogExp a product of 2 gives 2^-2 = 0.25; kFogExp2 squares it first, giving 2^-4 = 0.0625.
const char* FogComputation(int fogMode, bool perVertex)
{
    switch (fogMode)
    {
    case kFogLinear:
        // Alpha of the factor is forced to 1, which makes the premultiplied fog alpha 0. The blend
        // then keeps the shader's own alpha, just as the per-pixel path mixes only rgb.
        return perVertex ? "  _zelvo_FogVar = vec4(clamp (_zelvo_FogParams.z * gl_Position.z + _zelvo_FogParams.w, 0.0, 1.0)); _zelvo_FogVar.a = 1.0;\n"
                           "  _zelvo_FogColorPreMul = _zelvo_FogColor * (vec4(1.0)-_zelvo_FogVar);\n"
                         : "  _zelvo_FogVar = clamp (_zelvo_FogParams.z * gl_Position.z + _zelvo_FogParams.w, 0.0, 1.0);\n";
    case kFogExp:
        return perVertex ? "  float _patchFog = _zelvo_FogParams.y * gl_Position.z;\n"
                           "  _zelvo_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _zelvo_FogVar.a = 1.0;\n"
                           "  _zelvo_FogColorPreMul = _zelvo_FogColor * (vec4(1.0)-_zelvo_FogVar);\n"
                         : "  float _patchFog = _zelvo_FogParams.y * gl_Position.z;\n"
                           "  _zelvo_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case kFogExp2:
        return perVertex ? "  float _patchFog = _zelvo_FogParams.x * gl_Position.z;\n"
                           "  _patchFog = _patchFog * _patchFog;\n"
                           "  _zelvo_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _zelvo_FogVar.a = 1.0;\n"
                           "  _zelvo_FogColorPreMul = _zelvo_FogColor * (vec4(1.0)-_zelvo_FogVar);\n"
                         : "  float _patchFog = _zelvo_FogParams.x * gl_Position.z;\n"
                           "  _patchFog = _patchFog * _patchFog;\n"
                           "  _zelvo_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    default:
        return "";
    }
}

// Position right after the statement that writes gl_Position and its line break;
// npos when there is none or nothing follows it.
size_t FindFogInsertionPoint(const std::string& vertexSource)
{
    size_t pos = vertexSource.find("gl_Position");
    if (pos == std::string::npos)
        return std::string::npos;
    pos = vertexSource.find(';', pos);
    if (pos == std::string::npos)
        return std::string::npos;
    ++pos;
    // Skipping the line break, also in its two-character form, puts the fog code on a line of its
    // own.
    while (pos < vertexSource.size() && (vertexSource[pos] == '\n' || vertexSource[pos] == '\r'))
        ++pos;
    return pos < vertexSource.size() ? pos : std::string::npos;
}

const char* FindFragmentOutput(const std::string& fragmentSource)
{
    for (const char* output : kFragmentOutputs)
        if (fragmentSource.find(output) != std::string::npos)
            return output;
    return nullptr;
}

// Generated shaders end with a line break before main's closing brace: the blend
// goes before that line break. Sources without one get it right before the brace,
// so that it never lands inside the last statement.
size_t FragmentBlendInsertionPoint(const std::string& fragmentSource, size_t closingBrace)
{
    // Without this check a brace at position 0 would make the index wrap around. With a line break
    // at 9 and the brace at 10, the result is 9.
    if (closingBrace > 0)
    {
        char before = fragmentSource[closingBrace - 1];
        if (before == '\n' || before == '\r' || before == ' ' || before == '\t')
            return closingBrace - 1;
    }
    return closingBrace;
}
}

bool PatchShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool perVertex)
{
    using namespace patchfog_detail;
    const size_t vertexStart = SkipGLSLPreamble(vertexSource, 0);
    const size_t fragmentStart = SkipGLSLPreamble(fragmentSource, 0);

    // Read before anything is inserted. One version decides the syntax of both stages, so an out
    // is always matched by an in, and a varying by a varying.
    const int version = GetGLSLVersion(perVertex ? vertexSource : fragmentSource, 0);
    const bool inOut = version >= kFirstInOutVersion;
    vertexSource.insert(vertexStart, VertexDeclarations(perVertex, inOut));
    fragmentSource.insert(fragmentStart, FragmentDeclarations(perVertex, inOut));

    // Has to follow the insertion of the declarations, which would otherwise shift this position.
    // The declarations do not mention gl_Position, so they cannot be mistaken for the write.
    const size_t fogPos = FindFogInsertionPoint(vertexSource);
    if (fogPos == std::string::npos)
        return false;
    vertexSource.insert(fogPos, FogComputation(fogMode, perVertex));

    // The result points to a string literal, not into the source, so it stays valid through the
    // edits below.
    const char* output = FindFragmentOutput(fragmentSource);
    if (output == nullptr)
        return false;

    const size_t mainPos = fragmentSource.find("main");
    if (mainPos == std::string::npos)
        return false;
    const size_t openBrace = fragmentSource.find('{', mainPos);
    if (openBrace == std::string::npos)
        return false;
    fragmentSource.insert(openBrace + 1, "\nlowp vec4 _patchFragColor;\n");
    // Starts behind main's brace, so declarations of the output above main keep their name. It
    // must run before the blend is added, or the blend's own assignment to the output would be
    // renamed as well.
    ReplaceAllFrom(fragmentSource, output, "_patchFragColor", openBrace + 1);

    // The last brace in the text is taken as the end of main, so main has to be the last function
    // of the source.
    const size_t closingBrace = fragmentSource.rfind('}');
    if (closingBrace == std::string::npos || closingBrace <= openBrace)
        return false;
    // Both forms give the same colour. With factor 0.25, shader colour 0.4 and fog colour 0.8, per
    // vertex it is 0.4 x 0.25 + 0.6 = 0.7, and the mix is 0.8 x 0.75 + 0.4 x 0.25 = 0.7.
    std::string blend = perVertex
        ? std::string("\n  ") + output + " = _patchFragColor * _zelvo_FogVar + _zelvo_FogColorPreMul;\n"
        : std::string("\n  _patchFragColor.rgb = mix (_zelvo_FogColor.rgb, _patchFragColor.rgb, _zelvo_FogVar); ") + output + " = _patchFragColor;\n";
    fragmentSource.insert(FragmentBlendInsertionPoint(fragmentSource, closingBrace), blend);
    return true;
}

bool CanUsePerVertexFog(const std::string& vertexSource)
{
    static const char kVarying[] = "varying ";
    // Each search resumes 7 characters after the previous hit.
    const size_t kResumeOffset = 7;
    uint32_t count = 0;
    size_t pos = vertexSource.find(kVarying);
    while (pos != std::string::npos)
    {
        ++count;
        // The keyword with its space is 8 characters long and cannot overlap itself, so resuming
        // at 7 neither misses a hit nor counts one twice.
        pos = vertexSource.find(kVarying, pos + kResumeOffset);
    }
    // Compared in signed 64 bits so that adding 2 cannot wrap. With a limit of 8, six varyings
    // still fit and seven do not.
    return int64_t(GetDeviceCaps().maxVaryingVectors) >= int64_t(count) + 2;
}
