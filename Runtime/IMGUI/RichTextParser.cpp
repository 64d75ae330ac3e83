/*
 * Scans UTF-16 text once and turns markup into a list of format changes. ParseRichText drives the
 * scan: ParseRichTextTag recognises a tag, ReadTagValue or ParseQuadAttributes reads what follows
 * the name, and IsTagNestingValid judges the finished list. The helpers share one cursor, the
 * index passed by reference, and each relies on where the previous one left it: on the '=', ' ' or
 * '>' after a name. Numbers and colours are decoded from values already narrowed to bytes.
 */
#include "Runtime/IMGUI/RichTextParser.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/StringUtility.h"

namespace richtext_detail
{
// Indexed by RichTextTagKind, in parallel with kTagFlags, so a new kind needs the same position in
// the enum and both tables. Names must be lower case, because only the text side is folded before
// comparing.
const char* const kTagNames[kTagKindCount] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
// The last four kinds have no format bit: they set fields of a quad's rectangle instead.
const int32_t kTagFlags[kTagKindCount] = {kFormatBold, kFormatItalic, kFormatColor, kFormatSize, kFormatMaterial,
                                          kFormatQuad, 0, 0, 0, 0};

struct NamedColor
{
    const char* name;
    uint8_t r, g, b, a;
};

const NamedColor kNamedColors[] = {
    {"red", 0xFF, 0x00, 0x00, 0xFF},       {"cyan", 0x00, 0xFF, 0xFF, 0xFF},
    {"blue", 0x00, 0x00, 0xFF, 0xFF},      {"darkblue", 0x00, 0x00, 0xA0, 0xFF},
    {"lightblue", 0xAD, 0xD8, 0xE6, 0xFF}, {"purple", 0x80, 0x00, 0x80, 0xFF},
    {"yellow", 0xFF, 0xFF, 0x00, 0xFF},    {"lime", 0x00, 0xFF, 0x00, 0xFF},
    {"fuchsia", 0xFF, 0x00, 0xFF, 0xFF},   {"white", 0xFF, 0xFF, 0xFF, 0xFF},
    {"silver", 0xC0, 0xC0, 0xC0, 0xFF},    {"grey", 0x80, 0x80, 0x80, 0xFF},
    {"black", 0x00, 0x00, 0x00, 0xFF},     {"orange", 0xFF, 0xA5, 0x00, 0xFF},
    {"brown", 0xA5, 0x2A, 0x2A, 0xFF},     {"maroon", 0x80, 0x00, 0x00, 0xFF},
    {"green", 0x00, 0x80, 0x00, 0xFF},     {"olive", 0x80, 0x80, 0x00, 0xFF},
    {"navy", 0x00, 0x00, 0x80, 0xFF},      {"teal", 0x00, 0x80, 0x80, 0xFF},
    {"aqua", 0x00, 0xFF, 0xFF, 0xFF},      {"magenta", 0xFF, 0x00, 0xFF, 0xFF},
};

const ColorRGBA32 kWhite(255, 255, 255, 255);

// Only the low byte counts, so 0x0142 becomes 0x42, 'B', and folds to 'b'.
char FoldedByte(uint16_t unit)
{
    char c = static_cast<char>(unit & 0xFF);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The name matches at start, all of it inside the text.
bool NameMatchesAt(const uint16_t* text, int32_t length, int32_t start, const char* name)
{
    // The bound is tested before the read, so a name cut off by the end of the text fails without
    // reading past it.
    for (int32_t k = 0; name[k] != 0; ++k)
        if (start + k >= length || FoldedByte(text[start + k]) != name[k])
            return false;
    return true;
}

// Saturates instead of wrapping when narrowing: 3000000000 becomes 2147483647.
int32_t ClampedInt(const std::string& value)
{
    const int64_t number = StringToInt(value.c_str());
    return number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : static_cast<int32_t>(number);
}

// Leaves out untouched when the value does not start with a number, so a malformed attribute keeps
// the field's earlier value.
void ReadFloat(const std::string& value, float& out)
{
    float number = 0.0f;
    if (std::sscanf(value.c_str(), "%f", &number) == 1)
        out = number;
}
}

using namespace richtext_detail;

// On -1 index is unchanged, and the caller must step over the '<' itself.
int32_t ParseRichTextTag(const uint16_t* text, int32_t length, int32_t& index, bool& closing)
{
    const int32_t i = index;
    if (i < 0 || i + 1 >= length || text[i] != '<')
        return -1;
    closing = text[i + 1] == '/';
    const int32_t start = closing ? i + 2 : i + 1;
    for (int32_t kind = 0; kind < kTagKindCount; ++kind)
    {
        const char* name = kTagNames[kind];
        if (!NameMatchesAt(text, length, start, name))
            continue;
        const int32_t e = start + static_cast<int32_t>(std::strlen(name));
        if (e >= length)
            continue;
        // The name must end here, which keeps "b" from matching "<black>": the unit after it is
        // 'l'. A closing tag takes no '=', and a space is accepted only after quad.
        if ((!closing && text[e] == '=') || (text[e] == ' ' && kind == kTagQuad) || text[e] == '>')
        {
            index = e;
            return kind;
        }
    }
    return -1;
}

int32_t MatchTagAttribute(const uint16_t* text, int32_t length, int32_t& index)
{
    for (int32_t kind = 0; kind < kTagKindCount; ++kind)
    {
        const char* name = kTagNames[kind];
        const int32_t e = index + static_cast<int32_t>(std::strlen(name));
        // Requiring '=' right after the name means at most one name can match at a given index, so
        // table order does not affect the result.
        if (NameMatchesAt(text, length, index, name) && e < length && text[e] == '=')
        {
            index = e;
            return kind;
        }
    }
    return -1;
}

std::string ReadTagValue(const uint16_t* text, int32_t length, int32_t& index, bool stopAtSpace)
{
    std::string value;
    if (index >= length || text[index] != '=')
        return value;
    ++index;
    // With stopAtSpace a space ends the value even inside quotes, so a quoted quad attribute
    // cannot contain one.
    while (index < length && text[index] != '>' && !(stopAtSpace && text[index] == ' '))
        value.push_back(static_cast<char>(text[index++] & 0xFF));
    // Strips one pair of equal quotes. The size test leaves a value of just two quotes as it is,
    // and a single quote character is not taken for a pair.
    if (value.size() > 2 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

// Anything that is neither a known name nor '#' with 3, 4, 6 or 8 characters after it gives opaque
// white.
ColorRGBA32 ParseRichTextColor(const std::string& value)
{
    if (!value.empty() && value[0] == '#')
    {
        // "#rgb" and "#rgba" stand for each digit written twice; "#rrggbb" and "#rrggbbaa" are read as they are.
        const size_t digitCount = value.size() - 1;
        char digits[8];
        size_t byteCount = 0;
        if (digitCount == 3 || digitCount == 4)
        {
            // "#f80" fills digits with "ff8800", three bytes: 255, 136, 0.
            for (size_t i = 0; i < digitCount; ++i)
                digits[2 * i] = digits[2 * i + 1] = value[i + 1];
            byteCount = digitCount;
        }
        else if (digitCount == 6 || digitCount == 8)
        {
            memcpy(digits, value.data() + 1, digitCount);
            byteCount = digitCount / 2;
        }
        else
            return kWhite;
        // Alpha is preset to 255 for the forms that carry no alpha digits.
        uint8_t bytes[4] = {0, 0, 0, 255};
        HexToBytes(digits, byteCount, bytes);
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kNamedColors)
        if (StrICmp(value.c_str(), named.name) == 0)
            return ColorRGBA32(named.r, named.g, named.b, named.a);
    return kWhite;
}

// Scans from the unit after the quad name up to '>', adding a flag for each colour, size or
// material found. Rectangle fields are set without a flag.
void ParseQuadAttributes(const uint16_t* text, int32_t length, int32_t& index, TextFormatChange& change)
{
    while (index < length && text[index] != '>')
    {
        const int32_t kind = MatchTagAttribute(text, length, index);
        if (kind < 0)
        {
            // Spaces and unknown text are skipped one unit at a time. A match always advances too,
            // since ReadTagValue steps over the '=', so the loop ends.
            ++index;
            continue;
        }
        const std::string value = ReadTagValue(text, length, index, true);
        switch (kind)
        {
        case kTagColor:
            change.flags |= kFormatColor;
            change.format.color = ParseRichTextColor(value);
            break;
        case kTagSize:
            change.flags |= kFormatSize;
            change.format.size = ClampedInt(value);
            break;
        case kTagMaterial:
            change.flags |= kFormatMaterial;
            change.format.material = ClampedInt(value);
            break;
        case kTagX: ReadFloat(value, change.format.quadRect.x); break;
        case kTagY: ReadFloat(value, change.format.quadRect.y); break;
        case kTagWidth: ReadFloat(value, change.format.quadRect.width); break;
        case kTagHeight: ReadFloat(value, change.format.quadRect.height); break;
        default: break;
        }
    }
}

// Keeps a stack of the flags of open tags. "<b><i></b></i>" fails at "</b>", because italic is on
// top. Values are not compared, only flags, and an empty list is valid.
bool IsTagNestingValid(const std::vector<TextFormatChange>& changes)
{
    std::vector<int32_t> open;
    for (const TextFormatChange& change : changes)
    {
        if ((change.flags & kFormatClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || (change.flags & ~kFormatClosing) != open.back())
            return false;
        open.pop_back();
    }
    return open.empty();
}

void ParseRichText(const uint16_t* text, int32_t length, std::vector<TextFormatChange>& changes)
{
    changes.clear();
    int32_t index = 0;
    while (index < length)
    {
        if (text[index] != '<')
        {
            ++index;
            continue;
        }
        // Saved before ParseRichTextTag moves index, as both position and length are measured from
        // the '<'.
        const int32_t position = index;
        bool closing = false;
        const int32_t kind = ParseRichTextTag(text, length, index, closing);
        if (kind < 0)
        {
            ++index;
            continue;
        }
        TextFormatChange change;
        change.position = position;
        // An opening tag without a format bit, such as "<x>", is recorded as a bare closing. No
        // open entry equals that, so the nesting check rejects the list.
        change.flags = closing ? (kFormatClosing | kTagFlags[kind]) : (kTagFlags[kind] != 0 ? kTagFlags[kind] : kFormatClosing);
        if (!closing)
        {
            if (kind == kTagColor)
                change.format.color = ParseRichTextColor(ReadTagValue(text, length, index, false));
            else if (kind == kTagSize)
                change.format.size = ClampedInt(ReadTagValue(text, length, index, false));
            else if (kind == kTagMaterial)
                change.format.material = ClampedInt(ReadTagValue(text, length, index, false));
            else if (kind == kTagQuad)
                ParseQuadAttributes(text, length, index, change);
        }
        // In "<b>hi</b>" the first tag has position 0 and index 2, so length 3; the second has
        // position 5 and index 8, so length 4.
        change.length = index - position + 1;
        changes.push_back(change);
        if (kind == kTagQuad)
        {
            // A quad has no closing tag in the text, so a zero-length end is added. It is copied
            // after the attributes are parsed, so its flags equal the opening's and the nesting
            // check can pair them.
            TextFormatChange end = change;
            end.flags |= kFormatClosing;
            end.length = 0;
            changes.push_back(end);
        }
        index += 1;
    }
    if (!IsTagNestingValid(changes))
        changes.clear();
}
