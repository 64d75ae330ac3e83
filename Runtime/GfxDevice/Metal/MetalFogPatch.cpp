/*
 * Adds fog to Metal shader text by searching for fixed anchor strings and inserting code in front
 * of them. Both patch functions take the same path: a constant struct before the entry point, a
 * buffer argument before the uniform argument, the varying, then the fog code before the return.
 * The first missing anchor stops the patch with false, and insertions already made stay in the
 * text. The vertex half writes fogVar and the fragment half reads it, so a program pair needs
 * both.
 */
#include "Runtime/GfxDevice/Metal/MetalFogPatch.h"

#include "Runtime/Core/StringUtility.h"

namespace
{
const char kUniformArgument[] = "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]";
// The trailing comma joins this to the uniform argument it is put in front of; %d takes the buffer
// index.
const char kFogArgument[] = "constant metalFogStruct& _mtl_fog [[buffer(%d)]], ";
const char kReturn[] = "return _mtl_o;";

// Inserts the text before the first occurrence of anchor (searched from start on); false when absent.
bool InsertBefore(std::string& text, const char* anchor, const std::string& insertion, size_t from = 0)
{
    const size_t at = text.find(anchor, from);
    if (at == std::string::npos)
        return false;
    text.insert(at, insertion);
    return true;
}

const char* VertexFogCode(int fogMode)
{
    switch (fogMode)
    {
    // fogVar is the share of the surface colour that survives: with z = -0.1 and w = 1, depth 5
    // gives 0.5.
    case 1: return "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n";
    case 2:
        return "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
               "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
    // Squaring comes before the exponent: x = 0.5 at depth 2 gives 1, squared 1, and exp2(-1) =
    // 0.5.
    case 3:
        return "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
               "  _patchFog = _patchFog * _patchFog;\n"
               "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
    // Null makes the caller return before it has touched the text.
    default: return nullptr;
    }
}
}  // namespace

bool AddFogVarying(std::string& text, bool isVertex)
{
    const char* anchor = isVertex ? "struct xlatMtlShaderOutput {" : "struct xlatMtlShaderInput {";
    const size_t start = text.find(anchor);
    if (start == std::string::npos)
        return false;
    // Searching from the struct's own start finds its closing brace, not that of a struct declared
    // earlier.
    return InsertBefore(text, "};", "  half fogVar;\n", start);
}

bool PatchVertexProgramForFog(std::string& text, int fogMode)
{
    const char* code = VertexFogCode(fogMode);
    if (code == nullptr)
        return false;
    if (!InsertBefore(text, "vertex xlatMtlShaderOutput", "struct metalFogStruct { float4 fogParams; };\n"))
        return false;
    if (!InsertBefore(text, kUniformArgument, FormatString(kFogArgument, 6)))
        return false;
    if (!AddFogVarying(text, true))
        return false;
    // The fog code reads this member, so a program without it cannot be patched.
    if (text.find("float4 gl_Position [[position]]") == std::string::npos)
        return false;
    return InsertBefore(text, kReturn, code);
}

bool PatchFragmentProgramForFog(std::string& text)
{
    if (!InsertBefore(text, "fragment xlatMtlShaderOutput", "struct metalFogStruct { half4 fogColor; };\n"))
        return false;
    if (!InsertBefore(text, kUniformArgument, FormatString(kFogArgument, 1)))
        return false;
    if (!AddFogVarying(text, false))
        return false;
    if (text.find("half4 _glesFragData_0 [[color(0)]]") == std::string::npos)
        return false;
    // fogVar 1 keeps the shader's colour and 0 gives pure fog colour; alpha is left alone.
    return InsertBefore(text, kReturn,
                        "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, "
                        "_mtl_i.fogVar);\n");
}
