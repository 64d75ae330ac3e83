/*
 * Keeps one copy of the context's extension string and answers whole-name queries against it.
 * RefreshGLExtensions replaces the copy through a given table; HasGLExtension takes it itself
 * while none has been obtained, then searches it. The list search and the driver version parser
 * touch no shared state.
 */
#include "Runtime/GfxDevice/GLES/GlesExtensions.h"

#include <cstring>

#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"

namespace glesextensions_detail
{
std::string g_Extensions;
bool g_PrintExtensions = false;
bool g_ExtensionsTaken = false;

bool TakeExtensions(const GlesEntryPoints& table)
{
    const GLubyte* text = table.GetString != nullptr ? table.GetString(GL_EXTENSIONS) : nullptr;
    // A null answer clears the flag, so HasGLExtension asks again; an empty but non-null string
    // counts as taken.
    g_ExtensionsTaken = text != nullptr;
    g_Extensions = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return g_ExtensionsTaken;
}
}

using namespace glesextensions_detail;

void RefreshGLExtensions(const GlesEntryPoints& table)
{
    TakeExtensions(table);
}

void SetPrintGLExtensions(bool print)
{
    g_PrintExtensions = print;
}

bool GetPrintGLExtensions()
{
    return g_PrintExtensions;
}

const std::string& GetGLExtensionString()
{
    return g_Extensions;
}

bool HasGLExtension(const char* name)
{
    if (!g_ExtensionsTaken && (g_CurrentGlesEntryPoints == nullptr || !TakeExtensions(GL())))
        return false;
    return IsExtensionInList(g_Extensions.c_str(), name);
}

bool IsExtensionInList(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* hit = std::strstr(list, name); hit != nullptr; hit = std::strstr(hit + 1, name))
    {
        // A hit inside a longer name fails one of the two tests: GL_EXT_foo is not found in
        // GL_EXT_foobar, where b follows.
        const bool startsToken = hit == list || hit[-1] == ' ';
        const bool endsToken = hit[length] == ' ' || hit[length] == '\0';
        if (startsToken && endsToken)
            return true;
    }
    return false;
}

std::string ParseDriverVersion(const std::string& version)
{
    const size_t first = version.find(' ');
    const size_t second = first == std::string::npos ? first : version.find(' ', first + 1);
    const size_t third = second == std::string::npos ? second : version.find(' ', second + 1);
    if (third == std::string::npos)
        return "n/a";
    // "OpenGL ES 3.0 Foo 1.2" has its blanks at 6, 9 and 13, so the result is "Foo 1.2".
    const bool openGL = version.compare(0, 6, "OpenGL") == 0 && first >= 6;
    const bool es = second - first - 1 >= 2 && version.compare(first + 1, 2, "ES") == 0;
    const char digit = second + 1 < version.size() ? version[second + 1] : '\0';
    if (!openGL || !es || digit < '0' || digit > '9' || third == second + 1)
        return "n/a";
    return version.substr(third + 1);
}
