#include "Platform/WebPage/StyleDeclarations.h"

#include <algorithm>
#include <cctype>

namespace webpage
{
namespace
{
// Blocks inside blocks (@media in @supports ...) past this are left as they are.
constexpr int kMaxNesting = 32;

std::string Trimmed(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool OneOf(const std::string& value, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return value == word; });
}

// A number with a unit or a percentage (a length of any unit; which units exist is not judged).
bool IsLength(const std::string& value)
{
    size_t i = value.empty() || (value[0] != '-' && value[0] != '+') ? 0 : 1;
    bool digits = false;
    for (; i < value.size() && (std::isdigit(static_cast<unsigned char>(value[i])) || value[i] == '.'); ++i)
        digits = digits || value[i] != '.';
    if (!digits)
        return false;
    if (i < value.size() && value[i] == '%')
        return i + 1 == value.size();
    while (i < value.size() && std::isalpha(static_cast<unsigned char>(value[i])))
        ++i;
    return i == value.size();
}

bool IsKnownValue(const std::string& property, const std::string& value)
{
    if (OneOf(value, {"inherit", "initial", "unset", "revert"}))
        return true;
    if (property == "vertical-align")
        return OneOf(value, {"baseline", "sub", "super", "top", "text-top", "middle", "bottom", "text-bottom"}) ||
               IsLength(value);
    // A vendor's own keyword is not judged.
    return OneOf(value, {"left", "right", "center", "justify", "start", "end", "match-parent", "justify-all"}) ||
           value.compare(0, 1, "-") == 0;
}

bool IsUnknownAlignment(const std::string& declaration)
{
    // Comments and functions (calc, var) are not judged.
    if (declaration.find("/*") != std::string::npos || declaration.find("*/") != std::string::npos ||
        declaration.find('(') != std::string::npos)
        return false;
    const size_t colon = declaration.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string property = Lower(Trimmed(declaration.substr(0, colon)));
    if (property != "vertical-align" && property != "text-align")
        return false;
    std::string value = Lower(Trimmed(declaration.substr(colon + 1)));
    const size_t bang = value.rfind('!');
    if (bang != std::string::npos && Trimmed(value.substr(bang + 1)) == "important")
        value = Trimmed(value.substr(0, bang));
    return !IsKnownValue(property, value);
}

// The index of the quote that closes the string opened at `open`, or the last index.
size_t QuoteEnd(const std::string& text, size_t open)
{
    for (size_t i = open + 1; i < text.size(); ++i)
    {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == text[open])
            return i;
    }
    return text.size() - 1;
}

// The index of the slash that closes the comment opened at `open`, or the last index.
size_t CommentEnd(const std::string& text, size_t open)
{
    const size_t close = text.find("*/", open + 2);
    return close == std::string::npos ? text.size() - 1 : close + 1;
}

bool OpensComment(const std::string& text, size_t i) { return text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*'; }

// The index of the brace that closes the block opened at `open` (the text's size when none does),
// and whether rules lie inside it rather than declarations.
size_t BlockEnd(const std::string& sheet, size_t open, bool& holdsRules)
{
    int depth = 0;
    for (size_t i = open; i < sheet.size(); ++i)
    {
        const char c = sheet[i];
        if (c == '"' || c == '\'')
            i = QuoteEnd(sheet, i);
        else if (OpensComment(sheet, i))
            i = CommentEnd(sheet, i);
        else if (c == '{')
            holdsRules = holdsRules || ++depth > 1;
        else if (c == '}' && --depth == 0)
            return i;
    }
    return sheet.size();
}

// A string or comment that starts at i copied whole to out, and i moved past it; false elsewhere.
bool CopyQuotedOrComment(const std::string& sheet, size_t& i, std::string& out)
{
    const char c = sheet[i];
    if (c != '"' && c != '\'' && !OpensComment(sheet, i))
        return false;
    const size_t end = c == '/' ? CommentEnd(sheet, i) : QuoteEnd(sheet, i);
    out.append(sheet, i, end + 1 - i);
    i = end + 1;
    return true;
}

std::string FilterSheet(const std::string& sheet, int nesting)
{
    std::string out;
    out.reserve(sheet.size());
    for (size_t i = 0; i < sheet.size();)
    {
        const char c = sheet[i];
        if (CopyQuotedOrComment(sheet, i, out))
            continue;
        if (c != '{')
        {
            out += c;
            ++i;
            continue;
        }
        bool holdsRules = false;
        const size_t close = BlockEnd(sheet, i, holdsRules);
        const std::string inside = sheet.substr(i + 1, close - i - 1);
        out += '{';
        if (!holdsRules)
            out += DropUnknownAlignments(inside);
        else
            out += nesting < kMaxNesting ? FilterSheet(inside, nesting + 1) : inside;
        if (close < sheet.size())
            out += '}';
        i = close + 1;
    }
    return out;
}
}  // namespace

std::string DropUnknownAlignments(const std::string& declarations)
{
    std::string kept;
    kept.reserve(declarations.size());
    size_t start = 0;
    int depth = 0;
    const auto take = [&](size_t end, size_t next) {
        if (!IsUnknownAlignment(declarations.substr(start, end - start)))
            kept.append(declarations, start, next - start);
        start = next;
    };
    for (size_t i = 0; i < declarations.size(); ++i)
    {
        const char c = declarations[i];
        if (c == '"' || c == '\'')
            i = QuoteEnd(declarations, i);
        else if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (c == ';' && depth == 0)
            take(i, i + 1);
    }
    if (start < declarations.size())
        take(declarations.size(), declarations.size());
    return kept;
}

std::string DropUnknownAlignmentsInSheet(const std::string& sheet) { return FilterSheet(sheet, 0); }

std::string DropCommentMarkers(const std::string& sheet)
{
    std::string out;
    out.reserve(sheet.size());
    int depth = 0;
    for (size_t i = 0; i < sheet.size();)
    {
        const char c = sheet[i];
        if (CopyQuotedOrComment(sheet, i, out))
            continue;
        if (depth == 0 && sheet.compare(i, 4, "<!--") == 0)
            i += 4;
        else if (depth == 0 && sheet.compare(i, 3, "-->") == 0)
            i += 3;
        else
        {
            depth += c == '{' ? 1 : c == '}' && depth > 0 ? -1 : 0;
            out += c;
            ++i;
        }
    }
    return out;
}
}  // namespace webpage
