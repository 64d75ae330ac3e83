#pragma once
// System.Xml.XmlDocument: reads a document from text or bytes (UTF-8 or UTF-16 with a byte-order
// mark) into a tree of script-level nodes. Save writes it as UTF-8 with the declaration
// '<?xml version="1.0" encoding="utf-8"?>', two-space indentation (never inside an element that
// holds text) and escaped text; OuterXml is the tree alone, with neither.
// Input that is not well formed throws XmlException with the reason and the byte offset: among
// others a duplicate attribute, an entity other than the five predefined ones (no document type
// is read), and a second root element or text beside the root.
#include "Platform/Managed/Text/Encoding.h"
#include "Platform/Managed/Xml/XmlNode.h"

namespace managed {

class XmlDocument final : public Object {
    MANAGED_CLASS(XmlDocument, Object)
public:
    // Elements nest at most this deep in a document that is read.
    static constexpr int kMaxDepth = 256;

    void LoadXml(const Ref<String>& text);
    void Load(const Ref<ByteArray>& bytes);
    Ref<XmlElement> get_DocumentElement() { return m_DocumentElement; }
    Ref<XmlElement> CreateElement(const Ref<String>& name);  // XmlException for a name that is not XML
    Ref<XmlText> CreateTextNode(const Ref<String>& text);
    // Makes the element the document element; InvalidOperationException when there is one.
    Ref<XmlNode> AppendChild(const Ref<XmlNode>& node);
    Ref<ByteArray> Save();        // UTF-8, no byte-order mark
    Ref<String> get_OuterXml();   // "<r k=\"v\"><e />t</r>"

    Ref<XmlElement> m_DocumentElement;

private:
    void LoadBuffer(const void* data, std::size_t size);
    std::string Write(bool declarationAndIndent);
};

}  // namespace managed
