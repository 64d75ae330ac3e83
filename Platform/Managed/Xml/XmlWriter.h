#pragma once
// System.Xml.XmlWriter: writes XML forward-only to a stream, as UTF-8 without a byte-order mark.
//
//     Ref<XmlWriter> writer = XmlWriter::Create(stream, settings);   // settings may be null
//     writer->WriteStartDocument();
//     writer->WriteStartElement(MANAGED_STR("save"));
//     writer->WriteAttributeString(MANAGED_STR("version"), MANAGED_STR("3"));
//     writer->WriteEndDocument();   // closes what is open
//     writer->Flush();
//
// Out-of-order calls throw InvalidOperationException, names that are not XML ArgumentException.
#include <string>
#include <vector>

#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/IO/MemoryStream.h"
#include "Platform/Managed/Registration.h"

namespace managed {

class XmlWriterSettings final : public Object {
    MANAGED_CLASS(XmlWriterSettings, Object)
public:
    bool get_Indent() const { return m_Indent; }
    void set_Indent(bool indent) { m_Indent = indent; }
    Ref<String> get_IndentChars() { return m_IndentChars; }
    void set_IndentChars(const Ref<String>& chars) { m_IndentChars = chars; }
    bool get_OmitXmlDeclaration() const { return m_OmitXmlDeclaration; }
    void set_OmitXmlDeclaration(bool omit) { m_OmitXmlDeclaration = omit; }

    bool m_Indent = false;
    Ref<String> m_IndentChars;  // two spaces when null
    bool m_OmitXmlDeclaration = false;
};

class XmlWriter final : public Object, public IDisposable {
    MANAGED_CLASS(XmlWriter, Object)
public:
    static Ref<XmlWriter> Create(const Ref<Stream>& output, const Ref<XmlWriterSettings>& settings);

    void WriteStartDocument();
    void WriteStartElement(const Ref<String>& name);
    void WriteAttributeString(const Ref<String>& name, const Ref<String>& value);
    void WriteString(const Ref<String>& text);
    void WriteElementString(const Ref<String>& name, const Ref<String>& value);
    void WriteEndElement();
    void WriteEndDocument();
    void Flush();  // hands what was written to the stream
    void Close();  // ends the open elements and flushes; later writes throw InvalidOperationException
    void Dispose() override { Close(); }

    Ref<Stream> m_Output;
    Ref<XmlWriterSettings> m_Settings;

private:
    void CloseStartTag();
    void NewLine(std::size_t depth);
    void CheckOpen() const;

    std::string m_Pending;                // written but not yet flushed
    std::vector<std::string> m_Open;      // names of the open elements
    std::vector<bool> m_HasChildElements;  // per open element
    std::vector<bool> m_HasText;
    bool m_StartTagOpen = false;
    bool m_Started = false;
    bool m_RootWritten = false;
    bool m_Closed = false;
};

}  // namespace managed
