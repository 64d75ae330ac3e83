#pragma once
// The globals of one parse: the tree being built, the stack of pass state
// records through which state is inherited, the programs of the pass being
// read, the platform filter and the current shader name. One parse at a time,
// main thread only.

#include <deque>
#include <memory>
#include <string>

#include "Runtime/Shaders/Tintforge/ParserProgram.h"

namespace Tintforge
{
struct ParserPassState;
struct ParserShader;

struct ShaderParserState
{
    ParserShader* shader = nullptr;
    std::deque<std::unique_ptr<ParserPassState>> stateStack;
    std::unique_ptr<ParserProgram> pendingPrograms[kProgramTypeCount];
    int platform = 0;
    bool skipSubProgram = false;
};

ShaderParserState& GetShaderParserState();
// A copy of the top record becomes the new top.
void PushPassState();
void PopPassState();
ParserPassState& TopPassState();

// Runs the parser over the lexer's current buffer: 0 accepted, 1 syntax
// error, 2 parser stack exhausted.
int ParseShaderTokens();
// The grammar's name of a token code ("SHADER", "'{'", ...), for dumps.
const char* GetTokenName(int code);
}
