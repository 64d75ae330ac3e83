/*
 * Gives out the two built-in texts as strings, each built on first use from its array without the
 * closing zero byte.
 */
#include "Runtime/Shaders/Materials/Tests/BuiltinShaderTexts.h"

// Generated at configure time from the shader files.
#include "BuiltinShaderTexts.inc"

const std::string& GetBuiltinErrorShaderText()
{
    static const std::string text(kBuiltinErrorShaderText, sizeof(kBuiltinErrorShaderText) - 1);
    return text;
}

const std::string& GetBuiltinClearShaderText()
{
    static const std::string text(kBuiltinClearShaderText, sizeof(kBuiltinClearShaderText) - 1);
    return text;
}
