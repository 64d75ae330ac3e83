#include "Platform/Managed/Xml/XmlDocument.h"

#include <pugixml.hpp>

#include "Platform/Managed/Utf.h"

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
Ref<XmlElement> ReadElement(const pugi::xml_node& node, int depth) {
    if (depth > XmlDocument::kMaxDepth) Throw<XmlException>("The document nests elements too deeply.");
    Ref<XmlElement> element = New<XmlElement>(String::FromUtf8(node.name()));
    for (const pugi::xml_attribute& attribute : node.attributes())
        element->SetAttribute(String::FromUtf8(attribute.name()), String::FromUtf8(attribute.value()));
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) element->AppendChild(ReadElement(child, depth + 1));
        else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            element->AppendChild(New<XmlText>(String::FromUtf8(child.value())));
    }
    return element;
}

void WriteElement(pugi::xml_node parent, const XmlElement& element) {
    pugi::xml_node node = parent.append_child(element.m_Name->ToUtf8().c_str());
    for (const auto& [name, value] : element.Attributes())
        node.append_attribute(Utf16ToUtf8(name).c_str()) = Utf16ToUtf8(value).c_str();
    for (const Ref<XmlNode>& child : element.Children()) {
        if (auto* childElement = dynamic_cast<const XmlElement*>(child.Get())) WriteElement(node, *childElement);
        else node.append_child(pugi::node_pcdata).set_value(child->get_InnerText()->ToUtf8().c_str());
    }
}

struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};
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
    pugi::xml_parse_result result = parsed.load_buffer(data, size, pugi::parse_default | pugi::parse_declaration);
    if (!result)
        Throw<XmlException>(std::string(result.description()) + " at offset " + std::to_string(result.offset) + ".");
    pugi::xml_node root = parsed.document_element();
    if (!root) Throw<XmlException>("Root element is missing.");
    m_DocumentElement = ReadElement(root, 1);  // replaced only once the whole document has been read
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

std::string XmlDocument::Write() {
    pugi::xml_document out;
    pugi::xml_node declaration = out.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    if (!m_DocumentElement.IsNull()) WriteElement(out, *m_DocumentElement);
    StringWriter writer;
    out.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return writer.text;
}

Ref<ByteArray> XmlDocument::Save() { return NewByteArray(Write()); }

Ref<String> XmlDocument::get_OuterXml() { return String::FromUtf8(Write()); }

}  // namespace managed
