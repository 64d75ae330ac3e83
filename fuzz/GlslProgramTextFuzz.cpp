// Feeds arbitrary bytes to the program text handling of the OpenGL ES device
// that needs no GL: the stage block extraction, the header and precision
// split, the version-string parsing and the extension-list matching. Any
// crash, sanitizer report or broken invariant is a finding.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GLES/GlesExtensions.h"
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string rest = text;
    const std::string vertex = ExtractDefineBlock("VERTEX", text, rest);
    Check(vertex.size() + rest.size() <= text.size());
    const std::string fragment = ExtractDefineBlock("FRAGMENT", rest, rest);
    Check(vertex.size() + fragment.size() + rest.size() <= text.size());

    for (bool highp : { false, true })
    {
        const std::string compiled = InsertPrecisionLine(text, highp);
        const size_t precisionLength = highp ? 23 : 25;
        Check(compiled.size() == text.size() + precisionLength);
    }

    const std::string driver = ParseDriverVersion(text);
    Check(driver == "n/a" || (driver.size() < text.size() && text.compare(text.size() - driver.size(), driver.size(), driver) == 0));

    // The input up to its first zero byte as a list, the rest (up to the next) as a name.
    const char* list = reinterpret_cast<const char*>(data);
    const size_t listLength = strnlen(list, size);
    const std::string listText(list, listLength);
    const std::string name = listLength < size ? std::string(list + listLength + 1, strnlen(list + listLength + 1, size - listLength - 1)) : std::string();
    const bool found = IsExtensionInList(listText.c_str(), name.c_str());
    Check(!found || listText.find(name) != std::string::npos);
    return 0;
}
