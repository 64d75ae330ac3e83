/*
 * Holds the single parser state in a function-local static and works its inheritance stack: a push
 * copies the top record, so push, pop and top all need a non-empty stack.
 */
#include "Runtime/Shaders/Tintforge/ShaderParserState.h"

#include "Runtime/Shaders/Tintforge/ParserPassState.h"

namespace Tintforge
{
ShaderParserState& GetShaderParserState()
{
    static ShaderParserState state;
    return state;
}

void PushPassState()
{
    auto& stack = GetShaderParserState().stateStack;
    stack.push_back(std::make_unique<ParserPassState>(*stack.back()));
}

void PopPassState()
{
    GetShaderParserState().stateStack.pop_back();
}

ParserPassState& TopPassState()
{
    return *GetShaderParserState().stateStack.back();
}
}
