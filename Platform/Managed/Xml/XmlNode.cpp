#include "Platform/Managed/Xml/XmlNode.h"

#include <algorithm>

#include "Platform/Managed/Text/Char.h"

MANAGED_REGISTER(managed::XmlException, ::managed::kCorlibImageName, "System.Xml", "XmlException") { builder.Serializable(); }

MANAGED_REGISTER(managed::XmlNode, ::managed::kCorlibImageName, "System.Xml", "XmlNode")
{
    MANAGED_FIELD(m_HasParent).Private();
    MANAGED_METHOD(get_Name).Virtual();
    MANAGED_METHOD(get_InnerText).Virtual();
}

MANAGED_REGISTER(managed::XmlText, ::managed::kCorlibImageName, "System.Xml", "XmlText")
{
    MANAGED_FIELD(m_Value).Private();
    MANAGED_METHOD(get_Name).Virtual();
    MANAGED_METHOD(get_InnerText).Virtual();
    MANAGED_METHOD(get_Value);
    MANAGED_METHOD(set_Value);
}

MANAGED_REGISTER(managed::XmlElement, ::managed::kCorlibImageName, "System.Xml", "XmlElement")
{
    builder.HiddenReferences();
    MANAGED_FIELD(m_Name).Private();
    MANAGED_NATIVE_FIELD(m_Attributes);
    MANAGED_NATIVE_FIELD(m_Children);
    MANAGED_METHOD(get_Name).Virtual();
    MANAGED_METHOD(get_InnerText).Virtual();
    MANAGED_METHOD(set_InnerText);
    MANAGED_METHOD(GetAttribute);
    MANAGED_METHOD(SetAttribute);
    MANAGED_METHOD(HasAttribute);
    MANAGED_METHOD(RemoveAttribute);
    MANAGED_METHOD(GetAttributeNames);
    MANAGED_METHOD(get_ChildNodes);
    MANAGED_METHOD(GetChildElements);
    MANAGED_METHOD(SelectSingleNode);
    MANAGED_METHOD(GetElementsByTagName);
    MANAGED_METHOD(AppendChild);
    MANAGED_METHOD(RemoveChild);
}

namespace managed {

void ThrowXmlException(const std::string& reason, std::ptrdiff_t offset) {
    Throw<XmlException>(reason + " at offset " + std::to_string(offset) + ".");
}

// The characters of an XML name (letters, digits and "_-.:"; not starting with a digit, "-" or ".").
bool IsXmlName(std::u16string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        bool start = Char::IsLetter(c) || c == u'_' || c == u':';
        bool rest = start || Char::IsDigit(c) || c == u'-' || c == u'.';
        if (!(i == 0 ? start : rest)) return false;
    }
    return true;
}

namespace {
std::u16string_view Name(const Ref<String>& name) {
    if (name.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: name");
    return name->View();
}

// Whether `node` is `target` or has it among its descendants.
bool Contains(const XmlNode* node, const XmlNode* target) {
    if (node == target) return true;
    auto* element = dynamic_cast<const XmlElement*>(node);
    if (element == nullptr) return false;
    for (const Ref<XmlNode>& child : element->Children())
        if (Contains(child.Get(), target)) return true;
    return false;
}

template <class T>
Ref<Array<Ref<T>>> ToArray(const std::vector<Ref<T>>& items) {
    Ref<Array<Ref<T>>> array = Array<Ref<T>>::New(static_cast<int32_t>(items.size()));
    std::copy(items.begin(), items.end(), array->Data());
    return array;
}
}  // namespace

XmlElement::~XmlElement() {
    for (Ref<XmlNode>& child : m_Children)
        if (!child.IsNull()) child->m_HasParent = false;
}

Ref<String> XmlElement::get_InnerText() {
    std::u16string text;
    AppendText(text);
    return String::New(text);
}

void XmlElement::AppendText(std::u16string& out) const {
    for (const Ref<XmlNode>& child : m_Children) {
        if (auto* element = dynamic_cast<const XmlElement*>(child.Get())) element->AppendText(out);
        else out += child->get_InnerText()->View();
    }
}

void XmlElement::set_InnerText(const Ref<String>& text) {
    for (Ref<XmlNode>& child : m_Children) child->m_HasParent = false;
    m_Children.clear();
    if (!text.IsNull() && text->get_Length() > 0) AppendChild(New<XmlText>(text));
}

Ref<String> XmlElement::GetAttribute(const Ref<String>& name) {
    std::u16string_view key = Name(name);
    for (const auto& [attribute, value] : m_Attributes)
        if (attribute == key) return String::New(value);
    return Ref<String>(String::Empty());
}

void XmlElement::SetAttribute(const Ref<String>& name, const Ref<String>& value) {
    std::u16string_view key = Name(name);
    if (!IsXmlName(key)) Throw<XmlException>("The '" + name->ToUtf8() + "' name is not a valid XML name.");
    std::u16string text(value.IsNull() ? std::u16string_view() : value->View());
    for (auto& [attribute, existing] : m_Attributes)
        if (attribute == key) { existing = std::move(text); return; }
    m_Attributes.emplace_back(std::u16string(key), std::move(text));
}

bool XmlElement::HasAttribute(const Ref<String>& name) {
    std::u16string_view key = Name(name);
    return std::any_of(m_Attributes.begin(), m_Attributes.end(), [&](const auto& entry) { return entry.first == key; });
}

void XmlElement::RemoveAttribute(const Ref<String>& name) {
    std::u16string_view key = Name(name);
    std::erase_if(m_Attributes, [&](const auto& entry) { return entry.first == key; });
}

Ref<Array<Ref<String>>> XmlElement::GetAttributeNames() {
    Ref<Array<Ref<String>>> names = Array<Ref<String>>::New(static_cast<int32_t>(m_Attributes.size()));
    for (std::size_t i = 0; i < m_Attributes.size(); ++i) names->Data()[i] = String::New(m_Attributes[i].first);
    return names;
}

Ref<Array<Ref<XmlNode>>> XmlElement::get_ChildNodes() { return ToArray(m_Children); }

Ref<Array<Ref<XmlElement>>> XmlElement::GetChildElements() {
    std::vector<Ref<XmlElement>> elements;
    for (const Ref<XmlNode>& child : m_Children)
        if (auto* element = dynamic_cast<XmlElement*>(child.Get())) elements.emplace_back(element);
    return ToArray(elements);
}

Ref<XmlElement> XmlElement::SelectSingleNode(const Ref<String>& name) {
    std::u16string_view key = Name(name);
    for (const Ref<XmlNode>& child : m_Children) {
        auto* element = dynamic_cast<XmlElement*>(child.Get());
        if (element != nullptr && element->m_Name->View() == key) return Ref<XmlElement>(element);
    }
    return {};
}

void XmlElement::CollectByName(std::u16string_view name, std::vector<Ref<XmlElement>>& found) const {
    for (const Ref<XmlNode>& child : m_Children) {
        auto* element = dynamic_cast<XmlElement*>(child.Get());
        if (element == nullptr) continue;
        if (element->m_Name->View() == name) found.emplace_back(element);
        element->CollectByName(name, found);
    }
}

Ref<Array<Ref<XmlElement>>> XmlElement::GetElementsByTagName(const Ref<String>& name) {
    std::vector<Ref<XmlElement>> found;
    CollectByName(Name(name), found);
    return ToArray(found);
}

Ref<XmlNode> XmlElement::AppendChild(const Ref<XmlNode>& child) {
    if (child.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: newChild");
    if (child->m_HasParent) Throw<InvalidOperationException>("The node is already in a tree; remove it from its parent first.");
    if (child.Get() == this || Contains(child.Get(), this))
        Throw<InvalidOperationException>("An element cannot contain itself.");
    child->m_HasParent = true;
    m_Children.push_back(child);
    return child;
}

Ref<XmlNode> XmlElement::RemoveChild(const Ref<XmlNode>& child) {
    auto found = std::find_if(m_Children.begin(), m_Children.end(), [&](const Ref<XmlNode>& c) { return c.Get() == child.Get(); });
    if (child.IsNull() || found == m_Children.end())
        Throw<ArgumentException>("The node to be removed is not a child of this node.");
    child->m_HasParent = false;
    m_Children.erase(found);
    return child;
}

void XmlElement::VisitReferences(ReferenceVisitor visit, void* context) const {
    XmlNode::VisitReferences(visit, context);
    for (const Ref<XmlNode>& child : m_Children)
        if (!child.IsNull()) visit(reinterpret_cast<Object**>(const_cast<Ref<XmlNode>*>(&child)), context);
}

}  // namespace managed
