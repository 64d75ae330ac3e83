/*
 * Scans and edits shader text by character position, without parsing it or keeping any state; the
 * version and preamble scans share one white-space skipper.
 */
#include "Runtime/GfxDevice/GLSLSource.h"

#include <cstdlib>
#include <cstring>

namespace glslsource_detail
{
bool IsGLSLSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SkipSpaces(const std::string& source, size_t pos)
{
    while (pos < source.size() && IsGLSLSpace(source[pos]))
        ++pos;
    return pos;
}
}

int GetGLSLVersion(const std::string& source, size_t start)
{
    using namespace glslsource_detail;
    // The directive has to be the first text after the white space. "# version 300 es" gives 300,
    // since atoi stops at the space; a missing number gives 0.
    size_t pos = SkipSpaces(source, start);
    if (pos >= source.size() || source[pos] != '#')
        return 0;
    pos = SkipSpaces(source, pos + 1);
    static const char kVersion[] = "version";
    if (source.compare(pos, sizeof(kVersion) - 1, kVersion) != 0)
        return 0;
    pos = SkipSpaces(source, pos + sizeof(kVersion) - 1);
    return std::atoi(source.c_str() + pos);
}

size_t SkipGLSLPreamble(const std::string& source, size_t start)
{
    using namespace glslsource_detail;
    size_t pos = start;
    for (;;)
    {
        pos = SkipSpaces(source, pos);
        if (pos >= source.size() || source[pos] != '#')
            return pos;
        // Stops at the line break, which the next SkipSpaces passes over together with blank
        // lines.
        while (pos < source.size() && source[pos] != '\n' && source[pos] != '\r')
            ++pos;
    }
}

void ReplaceAllFrom(std::string& text, const std::string& search, const std::string& replacement, size_t start)
{
    // An empty string is found at every position, so the loop below would never end.
    if (search.empty())
        return;
    size_t pos = text.find(search, start);
    while (pos != std::string::npos)
    {
        text.replace(pos, search.size(), replacement);
        pos = text.find(search, pos + replacement.size());
    }
}

bool IsArrayUniformName(const char* name, int length, int size, bool* endsWithIndex)
{
    // At least one character must precede the suffix: "a[0]" is indexed, "[0]" alone is not.
    const bool indexed = length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithIndex)
        *endsWithIndex = indexed;
    return indexed || size > 1;
}
