/*
 * Cuts one stage's block out of a combined program text and gives a fragment text its default
 * float precision, using string searches alone. Directives are matched as plain substrings, so
 * "#if" also finds "#ifdef" and "#ifndef".
 */
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"

#include "Runtime/GfxDevice/GLSLSource.h"

namespace glslprogramtext_detail
{
const char kEndif[] = "#endif";
const char kIf[] = "#if";
const size_t kEndifLength = sizeof(kEndif) - 1;
const size_t kIfLength = sizeof(kIf) - 1;
// The "#endif" and the character after it (normally the line break) leave with the block.
const size_t kDroppedAfterBlock = kEndifLength + 1;
}

std::string ExtractDefineBlock(const char* name, const std::string& text, std::string& rest)
{
    using namespace glslprogramtext_detail;
    const std::string opening = std::string("#ifdef ") + name;
    const size_t openingStart = text.find(opening);
    if (openingStart == std::string::npos)
        return std::string();
    const size_t blockStart = openingStart + opening.size();

    // Depth counts open blocks: with "#ifdef VERTEX", "#if X", "#endif", "#endif" it runs 1, 2, 1,
    // 0, and only the last "#endif" closes the block.
    size_t position = blockStart;
    int depth = 1;
    for (;;)
    {
        const size_t endif = text.find(kEndif, position);
        if (endif == std::string::npos)
            return std::string();
        const size_t nestedIf = text.find(kIf, position);
        if (nestedIf != std::string::npos && nestedIf < endif)
        {
            ++depth;
            position = nestedIf + kIfLength;
            continue;
        }
        --depth;
        position = endif + kEndifLength;
        if (depth > 0)
            continue;
        std::string block = text.substr(blockStart, endif - blockStart);
        // If the text ends right at "#endif", this lies one past the end, where substr would
        // throw; hence the size check.
        const size_t after = endif + kDroppedAfterBlock;
        std::string remaining = text.substr(0, openingStart);
        if (after < text.size())
            remaining += text.substr(after);
        // Assigned last, so rest may be the same string as text.
        rest = remaining;
        return block;
    }
}

std::string InsertPrecisionLine(const std::string& fragmentText, bool highpDefault)
{
    // GLSL wants "#version" ahead of everything else, so the precision line cannot simply go
    // first.
    const size_t bodyStart = SkipGLSLPreamble(fragmentText, 0);
    const char* precision = highpDefault ? "precision highp float;\n" : "precision mediump float;\n";
    return fragmentText.substr(0, bodyStart) + precision + fragmentText.substr(bodyStart);
}
