// The parse step: shader text to parse tree, with the parser's globals set up
// for the duration of one parse and torn down after it.

#include <cstring>

#include "Runtime/Core/StackAllocator.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderLexer.h"
#include "Runtime/Shaders/Tintforge/ShaderParserState.h"

namespace Tintforge
{
namespace
{
// Null for a renderer number outside the list, which the caller takes as no filter.
const char* PlatformName(int rendererType)
{
    switch (rendererType)
    {
    case 0: return "opengl";
    case 1: return "d3d9";
    case 2: return "d3d11";
    case 3: return "ps3";
    case 6: return "xbox360";
    // The caller searches by substring, so the trailing space keeps this name from matching inside
    // "glesdesktop "; the platform text must have a space after the name.
    case 8: return "gles ";
    case 9: return "flash";
    case 10: return "glesdesktop ";
    case 12: return "psp2";
    case 13: return "ps4";
    case 14: return "xboxone";
    default: return nullptr;
    }
}

// Everything an aborted parse may have left behind.
void ClearParserGlobals(ShaderParserState& state)
{
    state.shader = nullptr;
    state.stateStack.clear();
    for (auto& program : state.pendingPrograms)
        program.reset();
    state.skipSubProgram = false;
}
}

// A plain substring test: renderer 2 gives true for the text "opengl d3d9" and false for "d3d11
// opengl". An unlisted renderer gives false, so no subprogram counts as foreign.
bool IsSubProgramForOtherPlatform(int rendererType, const char* platformText)
{
    const char* name = PlatformName(rendererType);
    return name != nullptr && std::strstr(platformText, name) == nullptr;
}

std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererType,
                                              ShaderErrorList& errors)
{
    // Skips a UTF-8 byte order mark. The length test runs first, so shorter text is not indexed up
    // to byte 2.
    if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    ShaderParserState& state = GetShaderParserState();
    ClearParserGlobals(state);
    state.platform = rendererType;
    // PushPassState and TopPassState read the back of the stack, so it needs this first record
    // before the parser runs.
    state.stateStack.push_back(std::make_unique<ParserPassState>());
    SetCurrentShaderName("");
    SetParseErrorList(&errors);
    std::unique_ptr<ParserShader> shader = std::make_unique<ParserShader>();
    state.shader = shader.get();

    int result = 1;
    {
        StackAllocator strings(32768, "ALLOC_TEMP_STRINGS");
        SetTokenStringAllocator(&strings);
        BeginScan(text, length);
        result = ParseShaderTokens();
        EndScan();
        // The allocator dies at the end of this block, so the global pointer to it is cleared
        // first.
        SetTokenStringAllocator(nullptr);
    }

    SetParseErrorList(nullptr);
    // Clears the borrowed state.shader before the tree passes to the caller or is freed on the
    // failure path below.
    ClearParserGlobals(state);
    if (result != 0)
        return nullptr;
    return shader;
}
}
