/*
 * Turns the presentational attributes of old HTML, such as bgcolor, align and cellpadding, into
 * CSS declarations stored as text in one extra attribute of the element. AddHints walks the tree
 * from the root and has Hints collect each element's declarations through small value readers; a
 * reader's empty text means "no hint" and is dropped by Declarations. What children need from
 * above, the link colour and the table's border and padding, travels down in a Context copied at
 * each level. Quirks-mode margins come last, once the children have their own hints.
 */
#include "Platform/WebPage/PresentationalHints.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace webpage
{
const char* const kHintsAttribute = "x-presentational-hints";

namespace presentationalhints_detail
{
// The blocks whose default margins a quirks-mode body or cell drops at its edges.
const char* const kQuirkyMargins[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol",
                                      "dl", "menu", "dir", "blockquote", "pre"};

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

bool HasQuirkyMargins(const MarkupNode& node)
{
    return !node.isText &&
           std::any_of(std::begin(kQuirkyMargins), std::end(kQuirkyMargins), [&](const char* n) { return node.name == n; });
}

bool IsHTMLSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

bool IsSubstantial(const MarkupNode& node)
{
    // An element counts even when it is empty; text counts only with something other than spaces
    // in it, so an empty text does not.
    return !node.isText || !std::all_of(node.text.begin(), node.text.end(), IsHTMLSpace);
}

std::string Lower(std::string text)
{
    // Taking an unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trimmed(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsHTMLSpace(text[start]))
        ++start;
    while (end > start && IsHTMLSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

std::string Number(double value)
{
    char text[32];
    // %g writes no trailing zeros: 120.0 becomes "120" and 12.5 stays "12.5".
    std::snprintf(text, sizeof text, "%g", std::min(value, kMaxCSSNumber));
    return text;
}

// Leading digits after spaces: "4", " 4px"; nothing for text without them.
std::optional<double> LeadingNumber(const std::string& value, bool fraction, size_t& end)
{
    // On success end is the index just after the number, 3 for " 50%", so the caller can look at
    // the unit; on failure it is left as it was.
    size_t at = 0;
    while (at < value.size() && IsHTMLSpace(value[at]))
        ++at;
    // One plus sign is accepted but no minus, so "-5" has no number.
    if (at < value.size() && value[at] == '+')
        ++at;
    const size_t digits = at;
    double number = 0.0;
    // Capped at every digit, so a very long run of digits cannot grow without bound.
    for (; at < value.size() && std::isdigit(static_cast<unsigned char>(value[at])); ++at)
        number = std::min(number * 10.0 + (value[at] - '0'), kMaxCSSNumber);
    if (at == digits)
        return std::nullopt;
    // The dot counts only with a digit after it. "4.5" gives 4.5 with fraction set; without it the
    // number is 4 and end stays at the dot.
    if (fraction && at + 1 < value.size() && value[at] == '.' && std::isdigit(static_cast<unsigned char>(value[at + 1])))
    {
        double scale = 0.1;
        for (++at; at < value.size() && std::isdigit(static_cast<unsigned char>(value[at])); ++at, scale /= 10.0)
            number += (value[at] - '0') * scale;
    }
    end = at;
    return number;
}

std::optional<double> NonNegativeInteger(const std::string& value)
{
    size_t end = 0;
    return LeadingNumber(value, false, end);
}

// "120", "120px" or "50%"; a zero is ignored, as browsers ignore it.
std::string Dimension(const std::string& value)
{
    size_t end = 0;
    const std::optional<double> number = LeadingNumber(value, true, end);
    if (!number || *number <= 0.0)
        return std::string();
    // Only a percent sign directly after the number is kept; anything else means pixels. "12.5%"
    // stays as it is, while "120em" becomes "120px" and "50 %" becomes "50px".
    return Number(*number) + (end < value.size() && value[end] == '%' ? "%" : "px");
}

// Expects a character that IsHex accepts: 'c' and 'C' both give 12.
int HexValue(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The colour of a bgcolor, text or link attribute, read as browsers read old pages: a colour
// name, "#rgb", or digits that are split into three parts however many there are ("cccccc",
// "#5555ff", "#12345"). Empty for no colour.
std::string LegacyColour(const std::string& given)
{
    std::string value = Trimmed(given);
    if (value.empty() || Lower(value) == "transparent")
        return std::string();
    const bool allHex = std::all_of(value.begin(), value.end(), IsHex);
    // Letters that are not all hex digits are handed on as a colour name, without a check that
    // such a colour exists. "cccccc" is all hex and goes on to the digits below.
    if (!allHex && std::all_of(value.begin(), value.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return Lower(value);
    // Each digit is doubled: "#5af" becomes "55aaff". Without the "#", three digits are not
    // doubled but become one part each, so "abc" ends as "#0a0b0c".
    if (value.size() == 4 && value[0] == '#' && std::all_of(value.begin() + 1, value.end(), IsHex))
        value = {value[1], value[1], value[2], value[2], value[3], value[3]};
    // The cut to 128 characters comes before the "#" is removed, so the sign counts among them.
    value.resize(std::min<size_t>(value.size(), 128));
    if (!value.empty() && value[0] == '#')
        value.erase(0, 1);
    for (char& c : value)
        if (!IsHex(c))
            c = '0';
    // Zeros fill the text to a multiple of three, and to at least three: "12345" becomes "123450"
    // and splits into 12, 34 and 50, and a lone "#" ends as black.
    while (value.empty() || value.size() % 3 != 0)
        value += '0';
    size_t length = value.size() / 3;
    std::string parts[3] = {value.substr(0, length), value.substr(length, length), value.substr(2 * length, length)};
    if (length > 8)
    {
        // Of longer parts the last eight digits are kept, not the first.
        for (std::string& part : parts)
            part.erase(0, length - 8);
        length = 8;
    }
    // A leading zero goes only while all three parts have one, which keeps their proportions:
    // "001002003" splits into 001, 002 and 003, and ends as "#010203".
    while (length > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0')
    {
        for (std::string& part : parts)
            part.erase(0, 1);
        --length;
    }
    char text[8];
    int channels[3];
    for (int i = 0; i < 3; ++i)
    {
        channels[i] = 0;
        // The first two digits of a part make the channel, so it stays within 0 to 255 and the
        // text within its eight bytes, terminator included.
        for (size_t k = 0; k < std::min<size_t>(length, 2); ++k)
            channels[i] = channels[i] * 16 + HexValue(parts[i][k]);
    }
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channels[0], channels[1], channels[2]);
    return text;
}

// Joins "property:value" pairs with semicolons, in the order added and with none at the end, so
// AppendHint can put its own semicolon before what it adds.
class Declarations
{
public:
    void Add(const char* property, const std::string& value)
    {
        if (value.empty())
            return;
        m_Text += (m_Text.empty() ? "" : ";") + std::string(property) + ":" + value;
    }
    void AddAttribute(const MarkupNode& node, const char* attribute, const char* property,
                      std::string (*read)(const std::string&))
    {
        // A missing attribute and one that the reader cannot make sense of both add nothing.
        if (const std::string* value = node.Attribute(attribute))
            Add(property, read(*value));
    }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

std::string TextAlign(const std::string& value)
{
    // The result is one of four fixed words or empty; the attribute's own text is never copied
    // into a declaration. VerticalAlign works the same way, with "middle" and "center" in swapped
    // roles.
    const std::string align = Lower(Trimmed(value));
    if (align == "left" || align == "right" || align == "center" || align == "justify")
        return align;
    return align == "middle" ? "center" : std::string();
}

std::string VerticalAlign(const std::string& value)
{
    const std::string align = Lower(Trimmed(value));
    if (align == "top" || align == "middle" || align == "bottom" || align == "baseline")
        return align;
    return align == "center" ? "middle" : std::string();
}

// A font's size attribute: 1 to 7, or a step up or down from 3; the sizes a browser gives them.
std::string FontSize(const std::string& value)
{
    static const char* const kSizes[] = {"10px", "13px", "16px", "18px", "24px", "32px", "48px"};
    const std::string size = Trimmed(value);
    if (size.empty())
        return std::string();
    size_t end = 0;
    // The sign is taken off first because LeadingNumber refuses a minus; it is looked at again
    // below to choose the direction.
    const std::optional<double> number =
        LeadingNumber(size[0] == '-' || size[0] == '+' ? size.substr(1) : size, false, end);
    if (!number)
        return std::string();
    // "+1" is step 4 and gives "18px", "-1" is step 2 and gives "13px". Steps outside the table
    // are clamped: "9" gives "48px" and "0" gives "10px".
    const double step = size[0] == '-' ? 3 - *number : size[0] == '+' ? 3 + *number : *number;
    return kSizes[static_cast<int>(std::clamp(step, 1.0, 7.0)) - 1];
}

std::string Pixels(const std::string& value)
{
    // Unlike Dimension this keeps a zero: "0" gives "0px", so a cellspacing of 0 does close the
    // gaps between cells.
    const std::optional<double> number = NonNegativeInteger(value);
    return number ? Number(*number) + "px" : std::string();
}

// The table a cell belongs to: its border and cellpadding reach the cell.
struct TableContext
{
    bool bordered = false;
    // Empty when the table has no readable cellpadding; the cells then get no padding hint.
    std::string cellPadding;
};

struct Context
{
    bool quirksMode = false;
    std::string linkColour;
    // Empty outside a table, where a stray cell gets neither border nor padding from here.
    std::optional<TableContext> table;
};

void AppendHint(MarkupNode& node, const std::string& declaration)
{
    // Adds to the hints the node already has, after them, so that there is a single attribute to
    // read.
    for (auto& [name, value] : node.attributes)
        if (name == kHintsAttribute)
        {
            value += ";" + declaration;
            return;
        }
    node.attributes.emplace_back(kHintsAttribute, declaration);
}

// In quirks mode the first and last blocks of a body or a cell lose their outer default margins.
void AddQuirkMargins(MarkupNode& container)
{
    // Text ahead of the first block ends the search there, and nothing is changed on that side. A
    // block that stands alone is both first and last and loses both margins.
    const auto first = std::find_if(container.children.begin(), container.children.end(), IsSubstantial);
    if (first != container.children.end() && HasQuirkyMargins(*first))
        AppendHint(*first, "margin-top:0");
    const auto last = std::find_if(container.children.rbegin(), container.children.rend(), IsSubstantial);
    if (last != container.children.rend() && HasQuirkyMargins(*last))
        AppendHint(*last, "margin-bottom:0");
}

// Writes the table's own hints and also fills in the TableContext that its cells read later.
void AddTableHints(const MarkupNode& node, Declarations& hints, TableContext& table)
{
    if (const std::string* border = node.Attribute("border"))
    {
        // A border attribute that is no number means one pixel.
        const double width = NonNegativeInteger(*border).value_or(1.0);
        // A border of 0 gives no hint and leaves the cells without borders too.
        if (width > 0.0)
        {
            hints.Add("border-width", Number(width) + "px");
            hints.Add("border-style", "outset");
            table.bordered = true;
        }
    }
    hints.AddAttribute(node, "cellspacing", "border-spacing", &Pixels);
    if (const std::string* padding = node.Attribute("cellpadding"))
        table.cellPadding = Pixels(*padding);
    hints.AddAttribute(node, "width", "width", &Dimension);
    hints.AddAttribute(node, "height", "height", &Dimension);
    hints.AddAttribute(node, "bgcolor", "background-color", &LegacyColour);
    if (const std::string* align = node.Attribute("align"))
    {
        // On a table, align places the table itself, by a float or by automatic margins, so it is
        // not turned into text-align as on other blocks.
        const std::string side = Lower(Trimmed(*align));
        if (side == "left" || side == "right")
            hints.Add("float", side);
        else if (side == "center")
        {
            hints.Add("margin-left", "auto");
            hints.Add("margin-right", "auto");
        }
    }
}

void AddCellHints(const MarkupNode& node, Declarations& hints, const Context& context)
{
    if (context.table && context.table->bordered)
    {
        // The cells' border is one pixel however wide the table's is: a border of 5 gives the
        // table "5px" and each cell "1px".
        hints.Add("border-width", "1px");
        hints.Add("border-style", "inset");
    }
    if (context.table)
        hints.Add("padding", context.table->cellPadding);
    hints.AddAttribute(node, "width", "width", &Dimension);
    hints.AddAttribute(node, "height", "height", &Dimension);
    if (node.Attribute("nowrap") != nullptr)
        hints.Add("white-space", "nowrap");
}

// Besides returning the node's hints this changes the context, which the caller then hands to the
// node's children.
std::string Hints(const MarkupNode& node, Context& context)
{
    Declarations hints;
    const std::string& name = node.name;
    if (name == "body")
    {
        hints.AddAttribute(node, "text", "color", &LegacyColour);
        hints.AddAttribute(node, "bgcolor", "background-color", &LegacyColour);
        if (const std::string* link = node.Attribute("link"))
            context.linkColour = LegacyColour(*link);
    }
    else if (name == "a" && node.Attribute("href") != nullptr)
        hints.Add("color", context.linkColour);
    else if (name == "table")
    {
        // A nested table starts afresh, so the border and padding of the outer one do not reach
        // its cells.
        context.table = TableContext();
        AddTableHints(node, hints, *context.table);
    }
    else if (name == "td" || name == "th")
        AddCellHints(node, hints, context);
    else if (name == "font")
    {
        hints.AddAttribute(node, "size", "font-size", &FontSize);
        hints.AddAttribute(node, "color", "color", &LegacyColour);
    }
    else if (name == "img")
    {
        hints.AddAttribute(node, "width", "width", &Dimension);
        hints.AddAttribute(node, "height", "height", &Dimension);
        if (const std::string* border = node.Attribute("border"))
        {
            hints.Add("border-width", Pixels(*border));
            hints.Add("border-style", "solid");
        }
    }
    // A browser lets the margins around an empty paragraph collapse through it; litehtml would keep
    // both of its margins, so it is left out of the layout instead.
    if (name == "p" && node.attributes.empty() &&
        std::none_of(node.children.begin(), node.children.end(), IsSubstantial))
        hints.Add("display", "none");
    if (name == "tr")
        hints.AddAttribute(node, "height", "height", &Dimension);
    // Apart from the chain above, since cells have already matched there and need these hints as
    // well.
    if (IsOneOf(name, {"tr", "thead", "tbody", "tfoot", "td", "th"}))
    {
        hints.AddAttribute(node, "bgcolor", "background-color", &LegacyColour);
        hints.AddAttribute(node, "valign", "vertical-align", &VerticalAlign);
    }
    if (IsOneOf(name, {"tr", "thead", "tbody", "tfoot", "td", "th", "p", "div", "h1", "h2", "h3", "h4", "h5", "h6"}))
        hints.AddAttribute(node, "align", "text-align", &TextAlign);
    return hints.Text();
}

void AddHints(MarkupNode& node, Context context, int depth)
{
    // The markup limits keep pages far shallower than this.
    if (depth > 1024)
        return;
    // Removes any attribute of this name that the node came with, so only hints made here remain
    // and a second run replaces them instead of doubling them.
    node.attributes.erase(std::remove_if(node.attributes.begin(), node.attributes.end(),
                                         [](const auto& attribute) { return attribute.first == kHintsAttribute; }),
                          node.attributes.end());
    // Hints works on this call's own copy of the context: its changes reach the node's descendants
    // but not its siblings.
    const std::string hints = Hints(node, context);
    if (!hints.empty())
        node.attributes.emplace_back(kHintsAttribute, hints);
    for (MarkupNode& child : node.children)
        if (!child.isText)
            AddHints(child, context, depth + 1);
    // Must follow the loop: each child's visit removes its hints attribute first, and would take
    // the margins added here with it.
    if (context.quirksMode && IsOneOf(node.name, {"body", "td", "th"}))
        AddQuirkMargins(node);
}
}  // namespace presentationalhints_detail

using namespace presentationalhints_detail;

void AddPresentationalHints(MarkupNode& root, bool quirksMode)
{
    Context context;
    context.quirksMode = quirksMode;
    AddHints(root, context, 0);
}
}  // namespace webpage
