// Reads arbitrary text as a binding declaration (the generator reads the files of
// Bindings/declarations when the bindings build) and, when it parses, writes both sides from it.
// A malformed declaration must end as a DeclarationError naming a line of the text; a declaration
// that parses must write the same files again from the same text. Any other exception, a crash,
// a hang or a sanitizer report is a finding.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/Generator.h"

namespace
{
int LineCount(const std::string& text)
{
    int lines = 1;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (64u << 10))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bindgen::Side side : {bindgen::Side::Native, bindgen::Side::Script})
    {
        try
        {
            const bindgen::GeneratedFiles first = bindgen::Generate(side, text, "Fuzzed.decl");
            const bindgen::GeneratedFiles second = bindgen::Generate(side, text, "Fuzzed.decl");
            Check(first.header == second.header && first.source == second.source);
        }
        catch (const bindgen::DeclarationError& error)
        {
            Check(error.line() >= 0 && error.line() <= LineCount(text));
        }
    }
    return 0;
}
