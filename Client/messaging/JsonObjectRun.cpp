/*
 * Cuts a response body into its top-level objects by counting braces, without parsing the JSON.
 * The splitter skips whitespace, lets objectEnd find the matching brace, copies that range and
 * goes on from its end.
 */
#include "Client/messaging/JsonObjectRun.h"

#include "Client/core/Exception.h"

namespace svc {

namespace {

bool isSpace(char c)
{
    // A fixed set, so neither the locale nor a negative char matters, as they would with
    // std::isspace.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The position just past the object that opens at `start`; npos when it never closes.
size_t objectEnd(const std::string& text, size_t start)
{
    // For {"a":{}} the depth goes 1, 2, 1, 0 and the result is start + 8.
    int depth = 0;
    bool inString = false;
    for (size_t i = start; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return i + 1;
    }
    return std::string::npos;
}

}

std::vector<std::string> splitJsonObjectRun(const std::string& text)
{
    std::vector<std::string> objects;
    size_t position = 0;
    while (true)
    {
        while (position < text.size() && isSpace(text[position]))
            ++position;
        // This test also covers the end of the text, so text[position] below is in range.
        if (text.find('}', position) == std::string::npos)
            return objects;
        if (text[position] != '{')
            throw Exception("Expected a JSON object in the response", -2);
        const size_t end = objectEnd(text, position);
        if (end == std::string::npos)
            throw Exception("Unterminated JSON object in the response", -2);
        objects.push_back(text.substr(position, end - position));
        position = end;
    }
}

}
