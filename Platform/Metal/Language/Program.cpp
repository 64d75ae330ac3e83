/*
 * Runs the three stages in order over one shared error; a stage runs only after the one before it
 * succeeds, so the first failure is reported.
 */
#include "Platform/Metal/Language/Program.h"

#include <vector>

#include "Platform/Metal/Language/Checker.h"
#include "Platform/Metal/Language/Lexer.h"
#include "Platform/Metal/Language/Parser.h"

namespace msl
{
bool CompileProgram(const std::string& source, Module& module, Diagnostic& error)
{
    std::vector<Token> tokens;
    if (!Tokenize(source, tokens, error))
        return false;
    if (!Parse(tokens, module, error))
        return false;
    return Check(module, error);
}
}  // namespace msl
