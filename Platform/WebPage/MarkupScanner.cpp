/*
 * Copies HTML while tracking its open elements, and leaves out comments, start tags past a limit
 * and surplus style text. LimitMarkupNesting runs one NestingScanner over the page: Run finds each
 * '<' and hands it to StartTag, EndTag or Markup, which move m_At past what they read and append
 * to m_Out what stays. Kept elements wait on m_Stack and dropped ones on m_Dropped, so that an end
 * tag is matched to the right start. ClampCSSNumbers needs no scanner and limits the numbers in
 * CSS text.
 */
#include "Platform/WebPage/MarkupScanner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace webpage
{
namespace
{
// These have no end tag, so they are never put on the stack and add no depth.
const char* const kVoidElements[] = {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen",
                                     "link", "meta", "param", "source", "track", "wbr"};
// A '<' inside one of these opens nothing, so RawText skips straight to the end tag.
const char* const kRawTextElements[] = {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                                        "noframes"};
const char* const kFormattingElements[] = {"a", "b", "big", "code", "em", "font", "i", "nobr",
                                           "s", "small", "strike", "strong", "tt", "u"};
// Starting one of these closes an open p.
const char* const kClosesParagraph[] = {"address", "article", "aside", "blockquote", "center", "details", "dir",
                                        "div", "dl", "fieldset", "figcaption", "figure", "footer", "form", "h1",
                                        "h2", "h3", "h4", "h5", "h6", "header", "hr", "main", "menu", "nav", "ol",
                                        "p", "pre", "section", "table", "ul", "li", "dd", "dt"};

// The elements an implied end closes: only while one of them is open is the stack searched.
const char* const kImpliedEnds[] = {"p", "li", "dt", "dd", "option", "td", "th", "tr", "tbody", "thead", "tfoot"};

// The index serves both kImpliedEnds and m_OpenImplied; -1 means the name has no counter.
int ImpliedEndIndex(const std::string& name)
{
    for (size_t i = 0; i < std::size(kImpliedEnds); ++i)
        if (name == kImpliedEnds[i])
            return static_cast<int>(i);
    return -1;
}

template <size_t N>
bool IsOneOf(const std::string& name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}


class NestingScanner
{
public:
    NestingScanner(const std::string& html, const MarkupLimits& limits, MarkupCuts& cuts)
        : m_Html(html), m_Limits(limits), m_Cuts(cuts)
    {
    }

    std::string Run();

private:
    size_t TagEnd(size_t from) const;
    std::string ReadName(size_t& at) const;
    void StartTag(size_t start);
    void EndTag(size_t start);
    void Markup(size_t start);
    void ImpliedEnds(const std::string& name);
    void PopTo(size_t index);
    int FindOpen(const std::string& name, const char* const* stopAt, size_t stopCount) const;
    void RawText(const std::string& name, bool keep);

    const std::string& m_Html;
    const MarkupLimits& m_Limits;
    MarkupCuts& m_Cuts;
    std::string m_Out;
    size_t m_At = 0;
    // The open elements that were kept, and above them those that were dropped (which a cap
    // drops only deeper than every kept one), each searched alone.
    std::vector<std::string> m_Stack;
    std::vector<std::string> m_Dropped;
    // How many of each kImpliedEnds name are on m_Stack. StartTag and PopTo must keep it in step,
    // since FindOpen trusts a zero and skips the search.
    int m_OpenImplied[std::size(kImpliedEnds)] = {};
    // Equals the size of m_Stack: raised with each push, lowered with each pop.
    int m_Depth = 0;
    // Counts kept start tags over the whole page, void and raw text ones too, and does not go down
    // when they close.
    int m_Elements = 0;
    int m_OpenFormatting = 0;
    size_t m_StyleBytes = 0;
};

std::string NestingScanner::Run()
{
    m_Out.reserve(m_Html.size());
    while (m_At < m_Html.size())
    {
        const size_t lt = m_Html.find('<', m_At);
        if (lt == std::string::npos)
        {
            m_Out.append(m_Html, m_At, std::string::npos);
            break;
        }
        m_Out.append(m_Html, m_At, lt - m_At);
        m_At = lt;
        const char next = lt + 1 < m_Html.size() ? m_Html[lt + 1] : '\0';
        // A tag needs a letter right after the '<', so the one in "a < b" is copied as text.
        if (std::isalpha(static_cast<unsigned char>(next)))
            StartTag(lt);
        else if (next == '/' && lt + 2 < m_Html.size() && std::isalpha(static_cast<unsigned char>(m_Html[lt + 2])))
            EndTag(lt);
        else if (next == '!' || next == '?')
            Markup(lt);
        else
        {
            m_Out += '<';
            ++m_At;
        }
    }
    // The output is moved out, so a scanner serves for one run.
    return std::move(m_Out);
}

// Past the '>' that ends the tag at from, quotes respected; the text's end when none does.
size_t NestingScanner::TagEnd(size_t from) const
{
    char quote = 0;
    // The last character that was not white space. In title = "x>y" it is '=' when the quote
    // comes, so the '>' inside is skipped; in <p a"b> it is a letter, and the quote is ignored.
    char lastSolid = 0;
    for (size_t i = from; i < m_Html.size(); ++i)
    {
        const char c = m_Html[i];
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            // Only a quote that opens an attribute value counts.
            if (lastSolid == '=')
                quote = c;
        }
        else if (c == '>')
        {
            return i + 1;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            lastSolid = c;
    }
    return m_Html.size();
}

std::string NestingScanner::ReadName(size_t& at) const
{
    std::string name;
    while (at < m_Html.size())
    {
        const unsigned char c = static_cast<unsigned char>(m_Html[at]);
        if (std::isspace(c) || c == '/' || c == '>')
            break;
        // Names are lowered here because the tables and both stacks are compared exactly. On
        // return, at stands on the character that ended the name.
        name += static_cast<char>(std::tolower(c));
        ++at;
    }
    return name;
}

void NestingScanner::Markup(size_t start)
{
    if (m_Html.compare(start, 4, "<!--") == 0)
    {
        // A comment is left out; one that is never closed takes the rest of the page with it.
        const size_t end = m_Html.find("-->", start + 4);
        m_At = end == std::string::npos ? m_Html.size() : end + 3;
        return;
    }
    const size_t end = m_Html.find('>', start);
    m_At = end == std::string::npos ? m_Html.size() : end + 1;
    // Nine characters are the length of "<!doctype". Other declarations and "<?" instructions are
    // skipped without being copied.
    std::string head = m_Html.substr(start, std::min<size_t>(9, m_At - start));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (head == "<!doctype")
        m_Out.append(m_Html, start, m_At - start);
}

// Searches from the innermost element outwards and gives up at a name in stopAt. With ul, li, ul
// open, an li sought within list scope gives -1, because the inner ul hides the outer item.
int NestingScanner::FindOpen(const std::string& name, const char* const* stopAt, size_t stopCount) const
{
    const int implied = ImpliedEndIndex(name);
    if (implied >= 0 && m_OpenImplied[implied] == 0)
        return -1;
    for (size_t i = m_Stack.size(); i-- > 0;)
    {
        if (m_Stack[i] == name)
            return static_cast<int>(i);
        for (size_t s = 0; s < stopCount; ++s)
            if (m_Stack[i] == stopAt[s])
                return -1;
    }
    return -1;
}

void NestingScanner::PopTo(size_t index)
{
    // Dropped elements are taken to lie inside what is being closed, so they are forgotten with
    // it.
    m_Dropped.clear();
    while (m_Stack.size() > index)
    {
        --m_Depth;
        if (IsOneOf(m_Stack.back(), kFormattingElements))
            m_OpenFormatting = std::max(0, m_OpenFormatting - 1);
        if (const int implied = ImpliedEndIndex(m_Stack.back()); implied >= 0)
            --m_OpenImplied[implied];
        m_Stack.pop_back();
    }
}

// Closes on the stack what the parser will close by itself when name starts; no end tag is
// written. PopTo takes the found element and all above it: with table, tbody, tr, td open, a new
// tr is found at index 2, and table and tbody remain.
void NestingScanner::ImpliedEnds(const std::string& name)
{
    static const char* const kListScope[] = {"ul", "ol", "menu", "table", "td", "th"};
    static const char* const kTableScope[] = {"table"};
    static const char* const kScope[] = {"table", "td", "th", "button", "object", "marquee", "html"};
    int at = -1;
    if (name == "li")
        at = FindOpen("li", kListScope, std::size(kListScope));
    else if (name == "dt" || name == "dd")
    {
        // The larger index is the inner element, and -1 for not found loses to any real one.
        at = std::max(FindOpen("dt", kListScope, std::size(kListScope)), FindOpen("dd", kListScope, std::size(kListScope)));
    }
    else if (name == "option")
        at = FindOpen("option", kScope, std::size(kScope));
    else if (name == "td" || name == "th")
        at = std::max(FindOpen("td", kTableScope, 1), FindOpen("th", kTableScope, 1));
    else if (name == "tr")
        at = FindOpen("tr", kTableScope, 1);
    else if (name == "tbody" || name == "thead" || name == "tfoot")
        at = std::max({FindOpen("tbody", kTableScope, 1), FindOpen("thead", kTableScope, 1),
                       FindOpen("tfoot", kTableScope, 1)});
    if (at >= 0)
        PopTo(static_cast<size_t>(at));
    if (IsOneOf(name, kClosesParagraph))
    {
        // Searched after the step above, which may already have closed the p. The scope stops at a
        // cell, so a div in a td leaves a p outside the table open.
        const int p = FindOpen("p", kScope, std::size(kScope));
        if (p >= 0)
            PopTo(static_cast<size_t>(p));
    }
}

void NestingScanner::StartTag(size_t start)
{
    size_t at = start + 1;
    const std::string name = ReadName(at);
    const size_t end = TagEnd(at);
    m_At = end;
    const bool selfClosing = end >= 2 && m_Html[end - 2] == '/';
    const bool isVoid = IsOneOf(name, kVoidElements);
    // Comes before the limits are tested, because it may make room: at depth 256 with an li on
    // top, a new li first brings the depth to 255 and is then kept.
    ImpliedEnds(name);
    const bool formatting = IsOneOf(name, kFormattingElements);
    bool keep = true;
    // The first limit reached is the one reported. Void elements count here but pass the depth
    // test below, as they hold nothing open.
    if (m_Elements >= m_Limits.maxElements)
    {
        m_Cuts.Add("elements");
        keep = false;
    }
    else if (!isVoid && m_Depth >= m_Limits.maxDepth)
    {
        m_Cuts.Add("depth");
        keep = false;
    }
    else if (formatting && m_OpenFormatting >= m_Limits.maxOpenFormatting)
    {
        m_Cuts.Add("open formatting elements");
        keep = false;
    }
    if (keep)
    {
        ++m_Elements;
        m_Out.append(m_Html, start, end - start);
    }
    if (isVoid)
        return;
    if (IsOneOf(name, kRawTextElements))
    {
        // Dropping one of these drops its content too, or a script's source would show up as text
        // of the page.
        RawText(name, keep);
        return;
    }
    if (!keep)
    {
        // Remembered so that its end tag can be dropped as well, instead of closing a kept element
        // of the same name.
        if (!selfClosing)
            m_Dropped.push_back(name);
        return;
    }
    m_Stack.push_back(name);
    ++m_Depth;
    if (formatting)
        ++m_OpenFormatting;
    if (const int implied = ImpliedEndIndex(name); implied >= 0)
        ++m_OpenImplied[implied];
}

// The text up to the element's end tag is text, whatever it holds; the end tag is copied too.
void NestingScanner::RawText(const std::string& name, bool keep)
{
    size_t close = m_At;
    for (;;)
    {
        close = m_Html.find("</", close);
        if (close == std::string::npos)
            break;
        const size_t after = close + 2 + name.size();
        // The length test must come before the comparison, which reads name.size() characters.
        // What follows the name must end it, so "</styles>" does not close a style element.
        if (after <= m_Html.size() &&
            std::equal(name.begin(), name.end(), m_Html.begin() + static_cast<long>(close + 2),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }) &&
            (after == m_Html.size() || std::isspace(static_cast<unsigned char>(m_Html[after])) ||
             m_Html[after] == '/' || m_Html[after] == '>'))
            break;
        close += 2;
    }
    // Without an end tag, the rest of the page is the element's text.
    const size_t textEnd = close == std::string::npos ? m_Html.size() : close;
    size_t bytes = textEnd - m_At;
    if (keep && name == "style")
    {
        if (m_StyleBytes + bytes > m_Limits.maxStyleBytes)
        {
            m_Cuts.Add("style sheet bytes");
            // The limit is shared by the page's style elements: with 262144 allowed and 200000
            // used, a sheet of 100000 bytes keeps its first 62144. The test avoids an unsigned
            // subtraction below zero.
            bytes = m_StyleBytes >= m_Limits.maxStyleBytes ? 0 : m_Limits.maxStyleBytes - m_StyleBytes;
        }
        m_StyleBytes += bytes;
        // Clamped after the cut, so the limit counts the page's own bytes and not the rewritten
        // ones.
        m_Out += ClampCSSNumbers(m_Html.substr(m_At, bytes));
    }
    else if (keep)
    {
        m_Out.append(m_Html, m_At, bytes);
    }
    // Moves past the whole text, including a part that was cut.
    m_At = textEnd;
    if (close == std::string::npos)
        return;
    // The end tag is copied even after a cut, so that the element still closes.
    const size_t endTagEnd = TagEnd(close + 2);
    if (keep)
        m_Out.append(m_Html, close, endTagEnd - close);
    m_At = endTagEnd;
}

void NestingScanner::EndTag(size_t start)
{
    size_t at = start + 2;
    const std::string name = ReadName(at);
    const size_t end = TagEnd(at);
    m_At = end;
    // Dropped elements are tried first. With two divs dropped inside a kept one, the first two
    // </div> use up the dropped ones and write nothing, and the third closes the kept div.
    for (size_t i = m_Dropped.size(); i-- > 0;)
    {
        if (m_Dropped[i] != name)
            continue;
        m_Dropped.resize(i);
        return;
    }
    for (size_t i = m_Stack.size(); i-- > 0;)
    {
        if (m_Stack[i] != name)
            continue;
        // Elements opened inside it go as well: with div, b, i open, </div> empties all three from
        // the stack, and only </div> is written.
        PopTo(i);
        m_Out.append(m_Html, start, end - start);
        return;
    }
    // An end tag of nothing open: the parser ignores it or reads it as a start (</p>, </br>).
    if (name == "p" || name == "br")
        m_Out.append(m_Html, start, end - start);
}

// '#' and '.' count so that the digits of #123456 and of .5 are not taken for numbers of their
// own.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '.'; }

// A digit that starts a number of its own: not part of a name, a colour or a longer number; a
// minus sign before it counts only where it starts the value.
bool StartsNumber(const std::string& css, size_t i)
{
    if (!std::isdigit(static_cast<unsigned char>(css[i])))
        return false;
    if (i == 0)
        return true;
    const char before = css[i - 1];
    // The minus in " -5px" belongs to a value, but in "col-5" or "--5" it is part of a name. Only
    // the digits are ever replaced, so -200000px becomes -100000px.
    if (before == '-')
        return i == 1 || (!IsNameChar(css[i - 2]) && css[i - 2] != '-');
    return !IsNameChar(before);
}

size_t NumberEnd(const std::string& css, size_t i)
{
    while (i < css.size() && (std::isdigit(static_cast<unsigned char>(css[i])) || css[i] == '.'))
        ++i;
    // An 'e' belongs to the number only if a digit follows, after a sign or directly: "1e9" is
    // read whole, while "2em" ends after the 2.
    if (i + 1 < css.size() && (css[i] == 'e' || css[i] == 'E'))
    {
        size_t exponent = i + 1;
        if (css[exponent] == '+' || css[exponent] == '-')
            ++exponent;
        if (exponent < css.size() && std::isdigit(static_cast<unsigned char>(css[exponent])))
        {
            i = exponent;
            while (i < css.size() && std::isdigit(static_cast<unsigned char>(css[i])))
                ++i;
        }
    }
    return i;
}
}  // namespace

void MarkupCuts::Add(const char* limit)
{
    // A limit is listed once, however often the page runs into it.
    if (std::find(limits.begin(), limits.end(), limit) == limits.end())
        limits.push_back(limit);
}

std::string LimitMarkupNesting(const std::string& html, const MarkupLimits& limits, MarkupCuts& cuts)
{
    return NestingScanner(html, limits, cuts).Run();
}

std::string ClampCSSNumbers(const std::string& css)
{
    std::string out;
    out.reserve(css.size());
    char quote = 0;
    int urlDepth = 0;
    for (size_t i = 0; i < css.size();)
    {
        const char c = css[i];
        if (quote != 0 || c == '"' || c == '\'')
        {
            // An opening quote is remembered, its match clears it, and the other kind inside is
            // plain text. Quoted digits are thus copied unchanged.
            quote = quote == 0 ? c : (c == quote ? 0 : quote);
            out += c;
            ++i;
            continue;
        }
        // Digits in an unquoted url( ) belong to an address and must stay. The count follows
        // nested parentheses and returns to zero at the closing one; those within quotes were
        // taken above.
        if (urlDepth > 0 || (c == '(' && i >= 3 && css.compare(i - 3, 3, "url") == 0))
        {
            urlDepth += c == '(' ? 1 : (c == ')' ? -1 : 0);
            out += c;
            ++i;
            continue;
        }
        if (!StartsNumber(css, i))
        {
            out += c;
            ++i;
            continue;
        }
        const size_t end = NumberEnd(css, i);
        const std::string number = css.substr(i, end - i);
        // 1e9 becomes 100000, and a value too large for a double reads as infinity and is clamped
        // too. A number within the limit is copied as written, so 0.10 keeps its form, and the
        // unit after it follows as ordinary text.
        out += std::strtod(number.c_str(), nullptr) > kMaxCSSNumber ? std::to_string(static_cast<long>(kMaxCSSNumber))
                                                                    : number;
        i = end;
    }
    return out;
}
}  // namespace webpage
