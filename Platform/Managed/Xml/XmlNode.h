#pragma once
// System.Xml's node tree: elements with attributes and child nodes, and text nodes. The tree is
// script-level objects; reading and writing go through the XML parser (XmlDocument).
#include <string>
#include <utility>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/String.h"

namespace managed {

MANAGED_DECLARE_EXCEPTION(XmlException, SystemException)

// Throws XmlException "<reason> at offset <offset>." for a fault at that byte of what is read.
[[noreturn]] void ThrowXmlException(const std::string& reason, std::ptrdiff_t offset);

// Letters, digits and "_-.:", not starting with a digit, "-" or ".".
bool IsXmlName(std::u16string_view name);

class XmlNode : public Object {
    MANAGED_CLASS(XmlNode, Object)
public:
    virtual Ref<String> get_Name() = 0;
    virtual Ref<String> get_InnerText() = 0;
    bool get_HasParent() const { return m_HasParent; }

    // Set while the node sits in an element's child list.
    bool m_HasParent = false;
};

class XmlText final : public XmlNode {
    MANAGED_CLASS(XmlText, XmlNode)
public:
    XmlText() = default;
    explicit XmlText(Ref<String> value) : m_Value(std::move(value)) {}
    Ref<String> get_Name() override { return String::FromUtf8("#text"); }
    Ref<String> get_InnerText() override { return m_Value.IsNull() ? Ref<String>(String::Empty()) : m_Value; }
    Ref<String> get_Value() { return get_InnerText(); }
    void set_Value(const Ref<String>& value) { m_Value = value; }

    Ref<String> m_Value;
};

class XmlElement final : public XmlNode {
    MANAGED_CLASS(XmlElement, XmlNode)
public:
    XmlElement() = default;
    explicit XmlElement(Ref<String> name) : m_Name(std::move(name)) {}
    ~XmlElement() override;

    Ref<String> get_Name() override { return m_Name; }
    // The text of every descendant text node, in document order.
    Ref<String> get_InnerText() override;
    // Replaces the children with one text node.
    void set_InnerText(const Ref<String>& text);

    // The attribute's value, or the empty string when there is none.
    Ref<String> GetAttribute(const Ref<String>& name);
    void SetAttribute(const Ref<String>& name, const Ref<String>& value);
    bool HasAttribute(const Ref<String>& name);
    void RemoveAttribute(const Ref<String>& name);
    Ref<Array<Ref<String>>> GetAttributeNames();

    Ref<Array<Ref<XmlNode>>> get_ChildNodes();
    Ref<Array<Ref<XmlElement>>> GetChildElements();
    // The first child element of that name; null when there is none.
    Ref<XmlElement> SelectSingleNode(const Ref<String>& name);
    // Every descendant element of that name, in document order.
    Ref<Array<Ref<XmlElement>>> GetElementsByTagName(const Ref<String>& name);
    // InvalidOperationException for a node already in a tree, or for the element itself.
    Ref<XmlNode> AppendChild(const Ref<XmlNode>& child);
    Ref<XmlNode> RemoveChild(const Ref<XmlNode>& child);  // ArgumentException when not a child

    void VisitReferences(ReferenceVisitor visit, void* context) const override;

    // C++ access for the reader and writer. The reader has checked that the name is new.
    void AppendAttribute(std::u16string name, std::u16string value) { m_Attributes.emplace_back(std::move(name), std::move(value)); }
    void ReserveAttributes(std::size_t count) { m_Attributes.reserve(count); }
    const std::vector<std::pair<std::u16string, std::u16string>>& Attributes() const { return m_Attributes; }
    const std::vector<Ref<XmlNode>>& Children() const { return m_Children; }

    Ref<String> m_Name;

private:
    void AppendText(std::u16string& out) const;
    void CollectByName(std::u16string_view name, std::vector<Ref<XmlElement>>& found) const;

    // Plain text pairs and counted children, reported through VisitReferences.
    std::vector<std::pair<std::u16string, std::u16string>> m_Attributes;
    std::vector<Ref<XmlNode>> m_Children;
};

}  // namespace managed
