#include "Platform/Managed/Xml/XmlDocument.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "Platform/Managed/Utf.h"
#include "Platform/Managed/Xml/XmlEscaping.h"

MANAGED_REGISTER(managed::XmlDocument, ::managed::kCorlibImageName, "System.Xml", "XmlDocument")
{
    MANAGED_FIELD(m_DocumentElement).Private();
    MANAGED_METHOD(LoadXml);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(get_DocumentElement);
    MANAGED_METHOD(CreateElement);
    MANAGED_METHOD(CreateTextNode);
    MANAGED_METHOD(AppendChild);
    MANAGED_METHOD(Save);
    MANAGED_METHOD(get_OuterXml);
}

namespace managed {

namespace {
// References are resolved here rather than by the parser, which keeps an unknown one as text;
// a fragment keeps text beside the root element, so that it can be refused.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment) & ~pugi::parse_escapes;

std::u16string Resolved(const char* raw, std::ptrdiff_t offset) {
    std::string_view text = raw;
    if (text.find('&') == std::string_view::npos) return Utf8ToUtf16(text);
    return Utf8ToUtf16(ResolveXmlReferences(text, offset));
}

// A name from the document for a message, cut short.
std::string QuotedName(std::string_view name) {
    // Appended piece by piece: "'" + std::string draws a false -Wrestrict from g++ 12 at -O2.
    std::string quoted(1, '\'');
    quoted.append(name.substr(0, 32));
    quoted += '\'';
    return quoted;
}

// Elements with more attributes than this look duplicates up in a set; the usual few are compared.
constexpr std::size_t kAttributesComparedInPlace = 8;

bool IsDuplicateAttribute(const pugi::xml_node& node, const pugi::xml_attribute& attribute, std::size_t index,
                          std::unordered_set<std::string_view>& seen) {
    std::string_view name = attribute.name();
    if (index == kAttributesComparedInPlace)
        for (const pugi::xml_attribute& earlier : node.attributes()) {
            if (seen.size() == index) break;
            seen.insert(earlier.name());
        }
    if (index >= kAttributesComparedInPlace) return !seen.insert(name).second;
    for (const pugi::xml_attribute& earlier : node.attributes()) {
        if (earlier == attribute) break;
        if (name == earlier.name()) return true;
    }
    return false;
}

void ReadAttributes(const pugi::xml_node& node, XmlElement& element) {
    std::unordered_set<std::string_view> seen;
    std::size_t count = 0;
    for (auto attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) ++count;
    element.ReserveAttributes(count);
    std::size_t index = 0;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (IsDuplicateAttribute(node, attribute, index++, seen))
            ThrowXmlException(QuotedName(attribute.name()) + " is a duplicate attribute name", node.offset_debug());
        std::u16string name = Utf8ToUtf16(attribute.name());
        if (!IsXmlName(name)) ThrowXmlException(QuotedName(attribute.name()) + " is not a valid XML name", node.offset_debug());
        element.AppendAttribute(std::move(name), Resolved(attribute.value(), node.offset_debug()));
    }
}

// The element names of one document: a name met before is the same string again.
class ElementNames {
public:
    Ref<String> Of(const char* name) {
        std::string_view view = name;
        for (const auto& [known, text] : m_Names)
            if (known == view) return text;
        Ref<String> text = String::FromUtf8(view);
        if (m_Names.size() < kKept) m_Names.emplace_back(view, text);
        return text;
    }

private:
    static constexpr std::size_t kKept = 16;
    std::vector<std::pair<std::string_view, Ref<String>>> m_Names;
};

Ref<XmlElement> ReadElement(const pugi::xml_node& node, int depth, ElementNames& names) {
    if (depth > XmlDocument::kMaxDepth) Throw<XmlException>("The document nests elements too deeply.");
    Ref<XmlElement> element = New<XmlElement>(names.Of(node.name()));
    ReadAttributes(node, *element);
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) element->AppendChild(ReadElement(child, depth + 1, names));
        else if (child.type() == pugi::node_pcdata) element->AppendChild(New<XmlText>(String::New(Resolved(child.value(), child.offset_debug()))));
        else if (child.type() == pugi::node_cdata) element->AppendChild(New<XmlText>(String::FromUtf8(child.value())));
    }
    return element;
}

// The one element at the top of the document; beside it only the declaration, comments and
// processing instructions.
pugi::xml_node RootElementOf(const pugi::xml_document& parsed) {
    pugi::xml_node root;
    for (const pugi::xml_node& node : parsed.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            ThrowXmlException("Data at the root level is invalid", node.offset_debug());
        if (node.type() != pugi::node_element) continue;
        if (root) ThrowXmlException("There are multiple root elements", node.offset_debug());
        root = node;
    }
    if (!root) Throw<XmlException>("Root element is missing.");
    return root;
}

bool HoldsText(const XmlElement& element) {
    return std::any_of(element.Children().begin(), element.Children().end(),
                       [](const Ref<XmlNode>& child) { return dynamic_cast<const XmlText*>(child.Get()) != nullptr; });
}

void NewLine(std::string& out, std::string_view indent, int depth) {
    out += '\n';
    for (int i = 0; i < depth; ++i) out += indent;
}

// With an indent, the children of an element that holds only elements go on lines of their
// own; an element that holds text is written as it is, down to its last descendant, so that
// mixed content keeps its text exactly.
void WriteElement(std::string& out, const XmlElement& element, std::string_view indent, int depth) {
    std::string name = Utf16ToUtf8(element.m_Name->View());
    out += '<' + name;
    for (const auto& [attribute, value] : element.Attributes()) {
        out += ' ' + Utf16ToUtf8(attribute) + "=\"";
        AppendXmlEscaped(out, value, true);
        out += '"';
    }
    if (element.Children().empty()) {
        out += " />";
        return;
    }
    out += '>';
    std::string_view childIndent = HoldsText(element) ? std::string_view() : indent;
    for (const Ref<XmlNode>& child : element.Children()) {
        if (!childIndent.empty()) NewLine(out, childIndent, depth + 1);
        if (auto* childElement = dynamic_cast<const XmlElement*>(child.Get())) WriteElement(out, *childElement, childIndent, depth + 1);
        else AppendXmlEscaped(out, child->get_InnerText()->View(), false);
    }
    if (!childIndent.empty()) NewLine(out, childIndent, depth);
    out += "</" + name + '>';
}
}  // namespace

void XmlDocument::LoadXml(const Ref<String>& text) {
    if (text.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: xml");
    std::string utf8 = text->ToUtf8();
    LoadBuffer(utf8.data(), utf8.size());
}

void XmlDocument::Load(const Ref<ByteArray>& bytes) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: inStream");
    std::string_view view = BytesOf(bytes);
    LoadBuffer(view.data(), view.size());
}

void XmlDocument::LoadBuffer(const void* data, std::size_t size) {
    pugi::xml_document parsed;
    pugi::xml_parse_result result = parsed.load_buffer(data, size, kParseOptions);
    if (!result) ThrowXmlException(result.description(), result.offset);
    ElementNames names;
    m_DocumentElement = ReadElement(RootElementOf(parsed), 1, names);  // replaced only once the whole document has been read
}

Ref<XmlElement> XmlDocument::CreateElement(const Ref<String>& name) {
    if (name.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: name");
    if (!IsXmlName(name->View())) Throw<XmlException>("The '" + name->ToUtf8() + "' name is not a valid XML name.");
    return New<XmlElement>(name);
}

Ref<XmlText> XmlDocument::CreateTextNode(const Ref<String>& text) { return New<XmlText>(text); }

Ref<XmlNode> XmlDocument::AppendChild(const Ref<XmlNode>& node) {
    auto* element = dynamic_cast<XmlElement*>(node.Get());
    if (element == nullptr) Throw<InvalidOperationException>("The document can only hold one element.");
    if (!m_DocumentElement.IsNull()) Throw<InvalidOperationException>("This document already has a 'DocumentElement' node.");
    if (element->m_HasParent) Throw<InvalidOperationException>("The node is already in a tree; remove it from its parent first.");
    m_DocumentElement = Ref<XmlElement>(element);
    return node;
}

std::string XmlDocument::Write(bool declarationAndIndent) {
    std::string out;
    if (declarationAndIndent) out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    if (!m_DocumentElement.IsNull()) WriteElement(out, *m_DocumentElement, declarationAndIndent ? "  " : "", 0);
    if (declarationAndIndent && !m_DocumentElement.IsNull()) out += '\n';
    return out;
}

Ref<ByteArray> XmlDocument::Save() { return NewByteArray(Write(true)); }

Ref<String> XmlDocument::get_OuterXml() { return String::FromUtf8(Write(false)); }

}  // namespace managed
