/*
 * Finds the first title element in a page's raw bytes and turns its content into plain UTF-8 text.
 * ReadPageTitle runs the stages in a fixed order: RawTitle moves one Scanner over the page, then
 * come ValidUtf8, DecodeReference at each '&', CollapseSpaces and Truncate. The order matters:
 * white space written as a reference is collapsed too, and the length limit counts the finished
 * text. The stages share one problem string and write to it only while it is empty, so the
 * earliest stage with something to report wins.
 */
#include "Platform/WebPage/TitleReader.h"

#include <cstdint>
#include <cstring>

namespace webpage
{
namespace title_detail
{
constexpr uint32_t kReplacement = 0xFFFD;

// A cursor over bytes it does not own and that need no terminator. The cursor never passes size;
// LooksAt depends on that, since its size - at is unsigned and would wrap.
struct Scanner
{
    const char* bytes;
    size_t size;
    size_t at = 0;

    bool AtEnd() const { return at >= size; }
    // Past the end this gives '\0', which EndsName accepts, so a page that stops right after
    // "<title" still counts as having the tag.
    char Peek(size_t ahead = 0) const { return at + ahead < size ? bytes[at + ahead] : '\0'; }
    // Whether the text at the cursor is the word, in any case.
    bool LooksAt(const char* word) const
    {
        const size_t length = std::strlen(word);
        if (size - at < length)
            return false;
        for (size_t i = 0; i < length; ++i)
        {
            char c = bytes[at + i];
            // Only the page's letters are lowered, so the word passed in must be in lower case
            // already.
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != word[i])
                return false;
        }
        return true;
    }
    // Moves past the next occurrence of the word (in any case); to the end when there is none.
    bool SkipPast(const char* word)
    {
        const size_t length = std::strlen(word);
        for (; !AtEnd(); ++at)
            if (LooksAt(word))
            {
                at += length;
                return true;
            }
        return false;
    }
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A tag name ends at white space, '/' or '>'.
bool EndsName(char c)
{
    return IsSpace(c) || c == '/' || c == '>' || c == '\0';
}

// Moves past the rest of a start tag, quoted attribute values and all.
void SkipTagRest(Scanner& s)
{
    char quote = 0;
    for (; !s.AtEnd(); ++s.at)
    {
        const char c = s.Peek();
        // A '>' inside quotes does not end the tag, as in data-x="a>b", and only the same kind of
        // quote closes the value, so an apostrophe within double quotes is plain text.
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
        {
            ++s.at;
            return;
        }
    }
}

void AppendUtf8(std::string& out, uint32_t code)
{
    // U+2603 takes the three-byte branch and becomes E2 98 83. Surrogates and values past 0x10FFFF
    // are not checked here; callers replace them first.
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
    {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    else
    {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

struct NamedReference
{
    const char* name;
    uint32_t code;
};
// Matched in exact case and only with a ';' behind. The no-break space is not white space to
// IsSpace, so it survives the collapsing.
constexpr NamedReference kNamed[] = {{"amp", '&'},      {"lt", '<'},       {"gt", '>'},      {"quot", '"'},
                                     {"apos", '\''},    {"nbsp", 0xA0},    {"copy", 0xA9},   {"reg", 0xAE},
                                     {"trade", 0x2122}, {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013},
                                     {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}};

// A reference at text[at] ('&'): its character appended and the characters it took counted, or 0
// when it is no reference (the '&' is then text).
size_t DecodeReference(const std::string& text, size_t at, std::string& out, std::string& problem)
{
    size_t i = at + 1;
    if (i < text.size() && text[i] == '#')
    {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const size_t digitsStart = i;
        uint32_t code = 0;
        bool overflow = false;
        for (; i < text.size(); ++i)
        {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            // Testing before multiplying keeps the value within 32 bits: the most it can reach is
            // 0x10FFFF * 16 + 15 = 0x10FFFFF. Further digits are still consumed, so the whole
            // reference is replaced and none of it is left as text.
            if (code > 0x10FFFF)
                overflow = true;
            else
                code = code * (hex ? 16 : 10) + uint32_t(digit);
        }
        // No digits, as in "&#;" or "&#x;", means no reference, and the text stays as it was.
        if (i == digitsStart)
            return 0;
        // The ';' is optional after a number: "&#65 " gives "A ".
        if (i < text.size() && text[i] == ';')
            ++i;
        // The code is tested again because overflow is set only by a digit that comes after the
        // value is too large; 0x110000 gets there on its last digit.
        if (overflow || code > 0x10FFFF || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        {
            if (problem.empty())
                problem = "a character reference names no character";
            code = kReplacement;
        }
        AppendUtf8(out, code);
        return i - at;
    }
    for (const NamedReference& named : kNamed)
    {
        const size_t length = std::strlen(named.name);
        // With the '&' at the very end, i equals text.size(), a position compare still accepts.
        if (text.compare(i, length, named.name) == 0 && i + length < text.size() && text[i + length] == ';')
        {
            AppendUtf8(out, named.code);
            // The name plus the '&' and the ';': 5 for "&amp;".
            return length + 2;
        }
    }
    return 0;
}

// Invalid UTF-8 sequences become U+FFFD, each one.
std::string ValidUtf8(const std::string& text, std::string& problem)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length; 0 marks a byte that can start no
        // character, such as a stray continuation byte.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        uint32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (size_t k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last are not UTF-8 either.
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length and holds the smallest code that needs it. C0 AF decodes
        // to 0x2F, below 0x80, and is rejected as overlong.
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid)
        {
            out.append(text, i, length);
            i += length;
            continue;
        }
        if (problem.empty())
            problem = "the page is not UTF-8";
        AppendUtf8(out, kReplacement);
        // Only one byte is given up, so sound text after a bad lead byte is kept: E9 before a
        // space costs just the E9, while C0 AF gives two replacements.
        ++i;
    }
    return out;
}

std::string CollapseSpaces(const std::string& text)
{
    std::string out;
    bool pendingSpace = false;
    for (char c : text)
    {
        if (IsSpace(c))
        {
            // A space is only noted here and written before the next visible character, so leading
            // and trailing ones never reach the output.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

// Cut at kMaxTitleBytes, never inside a character.
void Truncate(std::string& text, std::string& problem)
{
    if (text.size() <= kMaxTitleBytes)
        return;
    // The text is longer than the limit, so text[end] exists: it is the first byte to be dropped.
    // While it is a continuation byte the cut would split a character, so it moves back to that
    // character's first byte.
    size_t end = kMaxTitleBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    // The cut may fall just after a space.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (problem.empty())
        problem = "the title is longer than " + std::to_string(kMaxTitleBytes) + " bytes and was cut";
}

// The raw text of the first title element; found false without one.
std::string RawTitle(Scanner& s, bool& found, bool& closed)
{
    found = closed = false;
    while (!s.AtEnd())
    {
        if (s.Peek() != '<')
        {
            ++s.at;
            continue;
        }
        if (s.LooksAt("<!--"))
        {
            // A comment that never ends takes the rest of the page with it, and no title is found.
            s.at += 4;
            s.SkipPast("-->");
            continue;
        }
        bool skipped = false;
        for (const char* raw : {"script", "style"})
        {
            const std::string open = std::string("<") + raw;
            // Script and style content is passed over unread, because a "<title>" in a script's
            // string is no element. EndsName keeps longer names such as "<scripts" from matching.
            if (!skipped && s.LooksAt(open.c_str()) && EndsName(s.Peek(open.size())))
            {
                s.at += open.size();
                s.SkipPast((std::string("</") + raw).c_str());
                skipped = true;
            }
        }
        if (skipped)
            continue;
        if (s.LooksAt("<title") && EndsName(s.Peek(6)))
        {
            s.at += 6;
            SkipTagRest(s);
            const size_t start = s.at;
            found = true;
            // Nothing but the end tag stops the title: "<title>a<title>b</title>" gives
            // "a<title>b", and a comment inside is text as well.
            for (; !s.AtEnd(); ++s.at)
                if (s.LooksAt("</title") && EndsName(s.Peek(7)))
                {
                    closed = true;
                    return std::string(s.bytes + start, s.at - start);
                }
            return std::string(s.bytes + start, s.size - start);
        }
        ++s.at;
    }
    return std::string();
}
}  // namespace title_detail

using namespace title_detail;

PageTitle ReadPageTitle(const char* bytes, size_t size)
{
    PageTitle title;
    if (bytes == nullptr || size == 0)
        return title;
    Scanner scanner{bytes, size};
    bool found = false, closed = false;
    const std::string raw = RawTitle(scanner, found, closed);
    if (!found)
        return title;
    // Set before the other stages run, so an unclosed title is the problem reported even if its
    // bytes are unsound too.
    if (!closed)
        title.problem = "the title element is not closed";
    const std::string text = ValidUtf8(raw, title.problem);
    std::string decoded;
    decoded.reserve(text.size());
    // Decoded characters go to a separate string and are not read again, so "&amp;lt;" becomes
    // "&lt;" and not "<".
    for (size_t i = 0; i < text.size();)
    {
        if (text[i] == '&')
            if (const size_t taken = DecodeReference(text, i, decoded, title.problem))
            {
                i += taken;
                continue;
            }
        decoded += text[i++];
    }
    title.text = CollapseSpaces(decoded);
    Truncate(title.text, title.problem);
    return title;
}
}  // namespace webpage
