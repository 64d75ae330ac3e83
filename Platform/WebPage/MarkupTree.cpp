/*
 * Turns HTML text into trees of MarkupNode and writes such trees back as HTML. Both parse
 * functions pass the text through LimitMarkupNesting, give the result to gumbo and let a
 * TreeBuilder copy gumbo's tree into nodes that own their strings, so the gumbo output is
 * destroyed before they return. The builder counts elements and text bytes as it copies and names
 * the limits it hits in the cuts it was given. Writing recurses between Serialize and
 * SerializeChildrenInto, so its stack use grows with the depth of the tree.
 */
#include "Platform/WebPage/MarkupTree.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Platform/WebPage/DocumentMode.h"

namespace webpage
{
namespace
{
const char* const kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen",
                             "link", "meta", "param", "source", "track", "wbr"};
// Elements whose text is written back unescaped. script is not listed, since SerializeChildrenInto
// leaves its text out before asking.
const char* const kRawText[] = {"style", "xmp", "iframe", "noembed", "noframes", "plaintext"};

bool IsRawText(const std::string& name)
{
    return std::any_of(std::begin(kRawText), std::end(kRawText), [&](const char* n) { return name == n; });
}

std::string TagName(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    // Gumbo has no name for a tag it does not know, so the name comes from the source text. The
    // call below trims this copy of the piece to the bare name, without brackets and attributes; a
    // tag written as My-Tag ends up as my-tag.
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string name(piece.data == nullptr ? "" : piece.data, piece.length);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// A width or height attribute past what can be drawn is taken as that much.
std::string ClampedSize(const std::string& value, long most)
{
    // Reading stops at the first character that is not a digit, so "50px" counts as 50 and is
    // returned unchanged. A number too long for a long comes back as the largest long, which still
    // exceeds the limit. A replaced value loses its unit.
    const long given = std::strtol(value.c_str(), nullptr, 10);
    return given > most ? std::to_string(most) : value;
}

// Serves a single parse: the counts run on over the whole tree. It holds references to the limits
// and the cuts, so both must outlive it.
class TreeBuilder
{
public:
    TreeBuilder(const MarkupLimits& limits, int elementsBefore, MarkupCuts& cuts)
        : m_Limits(limits), m_Elements(elementsBefore), m_Cuts(cuts)
    {
    }

    // The node's children, appended to target in document order, so that a cut keeps the page's start.
    void AddChildren(const GumboNode& from, MarkupNode& target, int depth);

private:
    // The element added, to descend into; null for text and for what was left out.
    MarkupNode* AddNode(const GumboNode& child, MarkupNode& target, int depth);
    void AddText(const char* given, MarkupNode& target);
    void CopyAttributes(const GumboElement& element, MarkupNode& node);

    const MarkupLimits& m_Limits;
    // Starts at the elements that already exist, so a fragment shares one limit with the page it
    // goes into.
    int m_Elements;
    size_t m_TextBytes = 0;
    MarkupCuts& m_Cuts;
};

// Gumbo keeps a node's data in a union, so the type decides which member may be read. Text nodes
// must not come here; AddNode returns null for them, so AddChildren gives them no frame.
const GumboVector& ChildrenOf(const GumboNode& node)
{
    return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
}

void TreeBuilder::AddChildren(const GumboNode& from, MarkupNode& target, int depth)
{
    struct Frame
    {
        const GumboNode* from;
        // A parent appends to its children only once this frame is gone, so the address holds.
        MarkupNode* target;
        unsigned int next;
        int depth;
    };
    // A stack of frames in place of recursion, so the depth of gumbo's tree costs heap and not
    // call stack.
    std::vector<Frame> frames{Frame{&from, &target, 0, depth}};
    while (!frames.empty())
    {
        Frame& frame = frames.back();
        const GumboVector& children = ChildrenOf(*frame.from);
        if (frame.next >= children.length)
        {
            frames.pop_back();
            continue;
        }
        // The index moves on before the child is entered, so the parent resumes at the next
        // sibling once the child's frame is popped.
        const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
        // Read before push_back, which may move the frames and leave the reference above dangling.
        const int childDepth = frame.depth + 1;
        if (MarkupNode* added = AddNode(*child, *frame.target, frame.depth))
            frames.push_back(Frame{child, added, 0, childDepth});
    }
}

void TreeBuilder::AddText(const char* given, MarkupNode& target)
{
    std::string text = given == nullptr ? std::string() : given;
    if (m_TextBytes + text.size() > m_Limits.maxTextBytes)
    {
        m_Cuts.Add("text bytes");
        // Keeps the part that still fits: with a limit of 100 bytes and 90 used, a text of 25
        // bytes is cut to 10. Once the budget is spent, the text becomes empty and makes no node.
        text.resize(m_TextBytes >= m_Limits.maxTextBytes ? 0 : m_Limits.maxTextBytes - m_TextBytes);
    }
    if (text.empty())
        return;
    m_TextBytes += text.size();
    // Two texts become neighbours when an element between them was left out. They are joined into
    // one node, as the parser would read them from the serialized HTML.
    if (!target.children.empty() && target.children.back().isText)
    {
        target.children.back().text += text;
        return;
    }
    MarkupNode node;
    node.isText = true;
    node.text = std::move(text);
    target.children.push_back(std::move(node));
}

MarkupNode* TreeBuilder::AddNode(const GumboNode& child, MarkupNode& target, int depth)
{
    switch (child.type)
    {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA: AddText(child.v.text.text, target); return nullptr;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
    {
        // Returning null also leaves out all that the element holds, because AddChildren does not
        // descend. Its later siblings are still visited, so text after it can be kept.
        if (m_Elements >= m_Limits.maxElements)
        {
            m_Cuts.Add("elements");
            return nullptr;
        }
        // Both parse functions start at depth 1, which stands for the root. With a maxDepth of 3,
        // nodes at depths 1 and 2 are kept and elements at depth 3 are dropped, which makes three
        // levels with the root.
        if (depth >= m_Limits.maxDepth)
        {
            m_Cuts.Add("depth");
            return nullptr;
        }
        ++m_Elements;
        MarkupNode node;
        node.name = TagName(child.v.element);
        // Needs the name set above, since it decides which limit a width or height is held to.
        CopyAttributes(child.v.element, node);
        target.children.push_back(std::move(node));
        return &target.children.back();
    }
    default: return nullptr;
    }
}

void TreeBuilder::CopyAttributes(const GumboElement& element, MarkupNode& node)
{
    const bool image = node.name == "img";
    for (unsigned int i = 0; i < element.attributes.length; ++i)
    {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        if (static_cast<int>(node.attributes.size()) >= m_Limits.maxAttributes)
        {
            m_Cuts.Add("attributes");
            break;
        }
        std::string name = attribute->name;
        std::string value = attribute->value;
        if (value.size() > m_Limits.maxAttributeBytes)
        {
            m_Cuts.Add("attribute bytes");
            // Cut before the clamping below, so that it works on no more than maxAttributeBytes.
            value.resize(m_Limits.maxAttributeBytes);
        }
        if (name == "style")
            value = ClampCSSNumbers(value);
        else if (name == "width" || name == "height")
            value = ClampedSize(value, image ? kMaxImageSide : static_cast<long>(kMaxCSSNumber));
        node.attributes.emplace_back(std::move(name), std::move(value));
    }
}

void AppendEscaped(std::string& out, const std::string& text, bool attribute)
{
    for (const char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            // Serialize puts attribute values between double quotes, so a quote inside one would
            // end it early. In text it can stand as it is.
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        default: out += c; break;
        }
    }
}

// Raw text cannot hold its own end tag: a page script could have put one there.
std::string WithoutEndTag(const std::string& text, const std::string& name)
{
    std::string out = text;
    const std::string closing = "</" + name;
    for (size_t at = 0;;)
    {
        std::string lower = out;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        at = lower.find(closing, at);
        if (at == std::string::npos)
            return out;
        out.erase(at, 2);
    }
}

void Serialize(const MarkupNode& node, std::string& out);

void SerializeChildrenInto(const MarkupNode& node, std::string& out)
{
    const bool raw = IsRawText(node.name);
    // The parser drops a line feed right after these start tags: one more keeps the text's own.
    if ((node.name == "pre" || node.name == "textarea" || node.name == "listing") && !node.children.empty() &&
        node.children.front().isText && node.children.front().text.compare(0, 1, "\n") == 0)
        out += '\n';
    for (const MarkupNode& child : node.children)
    {
        if (child.isText && node.name == "script")
            continue;
        // The parser does not decode character references inside these elements, so escaping their
        // text would change it.
        if (child.isText && raw)
            out += WithoutEndTag(child.text, node.name);
        else if (child.isText)
            AppendEscaped(out, child.text, false);
        else
            Serialize(child, out);
    }
}

// Takes elements; text nodes are written by SerializeChildrenInto, which knows the parent that
// decides on escaping.
void Serialize(const MarkupNode& node, std::string& out)
{
    out += '<';
    out += node.name;
    for (const auto& [name, value] : node.attributes)
    {
        out += ' ';
        out += name;
        out += "=\"";
        AppendEscaped(out, value, true);
        out += '"';
    }
    out += '>';
    // A void element has no end tag, and writing one can add content: an end tag for br is parsed
    // as another br.
    if (IsVoidElement(node.name))
        return;
    SerializeChildrenInto(node, out);
    out += "</";
    out += node.name;
    out += '>';
}

GumboOptions ParserOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    // Nothing here reads gumbo's error list, so its length is capped however broken the page is.
    options.max_errors = 64;
    return options;
}
}  // namespace

// Names are compared exactly. The pointer leads into this node and holds until its attributes
// change; null means absent, which differs from an empty value.
const std::string* MarkupNode::Attribute(const std::string& attribute) const
{
    for (const auto& [name, value] : attributes)
        if (name == attribute)
            return &value;
    return nullptr;
}

bool IsVoidElement(const std::string& name)
{
    return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* n) { return name == n; });
}

ParsedMarkup ParseMarkup(const std::string& html, const MarkupLimits& limits)
{
    ParsedMarkup parsed;
    // Must live until the tree is copied: gumbo's original_tag pieces point into this text, and
    // TagName reads them.
    const std::string limited = LimitMarkupNesting(html, limits, parsed.cuts);
    const GumboOptions options = ParserOptions();
    GumboOutput* output = gumbo_parse_with_options(&options, limited.data(), limited.size());
    parsed.hasDoctype = output->document->v.document.has_doctype;
    const GumboDocument& document = output->document->v.document;
    const auto text = [](const char* given) { return std::string(given == nullptr ? "" : given); };
    parsed.quirksMode = IsQuirksMode(document.has_doctype, text(document.name), text(document.public_identifier),
                                     text(document.system_identifier));
    parsed.root.name = "html";
    const GumboElement& root = output->root->v.element;
    for (unsigned int i = 0; i < root.attributes.length; ++i)
    {
        const auto* attribute = static_cast<const GumboAttribute*>(root.attributes.data[i]);
        parsed.root.attributes.emplace_back(attribute->name, attribute->value);
    }
    // Both ones stand for the html element itself: one element already counted, and the first
    // level of depth.
    TreeBuilder(limits, 1, parsed.cuts).AddChildren(*output->root, parsed.root, 1);
    gumbo_destroy_output(&options, output);
    return parsed;
}

std::vector<MarkupNode> ParseMarkupFragment(const std::string& html, const std::string& contextTag,
                                            const MarkupLimits& limits, int elementsBefore, MarkupCuts& cuts)
{
    const std::string limited = LimitMarkupNesting(html, limits, cuts);
    GumboOptions options = ParserOptions();
    const GumboTag context = gumbo_tag_enum(contextTag.c_str());
    // A context tag gumbo does not know is parsed as if it were a div.
    options.fragment_context = context == GUMBO_TAG_UNKNOWN ? GUMBO_TAG_DIV : context;
    GumboOutput* output = gumbo_parse_with_options(&options, limited.data(), limited.size());
    MarkupNode holder;
    // Gumbo returns a fragment under a root of its own; that root is skipped and its children are
    // gathered in a holder that is then discarded.
    TreeBuilder(limits, elementsBefore, cuts).AddChildren(*output->root, holder, 1);
    gumbo_destroy_output(&options, output);
    // A member of a local is not moved by a plain return, so without the move the whole list would
    // be copied.
    return std::move(holder.children);
}

std::string SerializeMarkup(const MarkupNode& root, bool doctype)
{
    std::string out = doctype ? "<!DOCTYPE html>" : "";
    Serialize(root, out);
    return out;
}

std::string SerializeChildren(const MarkupNode& node)
{
    std::string out;
    SerializeChildrenInto(node, out);
    return out;
}
}  // namespace webpage
