// Feeds arbitrary text to the client framework's JSON parser. Every value it
// accepts must print to text that parses again; printing is stable after one
// round trip, and for valid UTF-8 input the first print already is (keys that
// differ only in bytes that are not UTF-8 print alike and merge; negative zero
// prints as "-0", which reads back as the integer 0).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Quillon/source/util/JSON.h"

namespace
{

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUTF8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Finds a negative zero anywhere in a value.
class NegativeZeroFinder : public util::JSON::Visitor
{
public:
    void visitNull(const std::string&) override {}
    void visitBool(const std::string&, bool) override {}
    void visit(const std::string&, double number, int64_t) override { found = found || (number == 0 && std::signbit(number)); }
    void visitString(const std::string&, const std::string&) override {}
    void beginObject(const std::string&) override {}
    void endObject() override {}
    void beginArray(const std::string&) override {}
    void endArray() override {}
    bool found = false;
};

std::string printReparsed(const std::string& text, bool indent)
{
    util::JSON value;
    try
    {
        value.parse(text);
    }
    catch (const util::JSON::ParseError&)
    {
        std::abort();  // printed text must parse
    }
    return value.toString(indent);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    util::JSON value;
    try
    {
        value.parse(text);
    }
    catch (const util::JSON::JSONException&)
    {
        return 0;
    }
    // Empty text gives Null, whose text "null" is not a document.
    if (value.isNull())
        return 0;
    NegativeZeroFinder negativeZero;
    value.accept(std::string(), negativeZero);
    const bool firstPrintStable = isValidUTF8(text) && !negativeZero.found;
    for (bool indent : {false, true})
    {
        const std::string first = value.toString(indent);
        const std::string second = printReparsed(first, indent);
        const std::string third = printReparsed(second, indent);
        if (second != third)
            std::abort();
        if (first != second && firstPrintStable)
            std::abort();
    }
    return 0;
}
