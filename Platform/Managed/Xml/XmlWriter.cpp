/*
 * Builds XML text in a memory buffer, call by call, and passes it to the stream only on a flush or
 * close. A start tag is left without its closing bracket until text, a child or the end of the
 * element arrives, which is what allows attributes to follow it. Three stacks, for the name, child
 * and text state of the open elements, grow and shrink together, and they decide which calls are
 * legal and where line breaks may go.
 */
#include "Platform/Managed/Xml/XmlWriter.h"

#include "Platform/Managed/Utf.h"
#include "Platform/Managed/Xml/XmlEscaping.h"
#include "Platform/Managed/Xml/XmlNode.h"

MANAGED_REGISTER(managed::XmlWriterSettings, ::managed::kCorlibImageName, "System.Xml", "XmlWriterSettings")
{
    MANAGED_FIELD(m_Indent).Private();
    MANAGED_FIELD(m_IndentChars).Private();
    MANAGED_FIELD(m_OmitXmlDeclaration).Private();
    MANAGED_METHOD(get_Indent);
    MANAGED_METHOD(set_Indent);
    MANAGED_METHOD(get_IndentChars);
    MANAGED_METHOD(set_IndentChars);
    MANAGED_METHOD(get_OmitXmlDeclaration);
    MANAGED_METHOD(set_OmitXmlDeclaration);
}

MANAGED_REGISTER(managed::XmlWriter, ::managed::kCorlibImageName, "System.Xml", "XmlWriter")
{
    builder.Implements<managed::IDisposable>();
    MANAGED_FIELD(m_Output).Private();
    MANAGED_FIELD(m_Settings).Private();
    // These four are C++ strings and vectors rather than managed values, hence the separate macro.
    MANAGED_NATIVE_FIELD(m_Pending);
    MANAGED_NATIVE_FIELD(m_Open);
    MANAGED_NATIVE_FIELD(m_HasChildElements);
    MANAGED_NATIVE_FIELD(m_HasText);
    MANAGED_FIELD(m_StartTagOpen).Private();
    MANAGED_FIELD(m_Started).Private();
    MANAGED_FIELD(m_RootWritten).Private();
    MANAGED_FIELD(m_Closed).Private();
    MANAGED_METHOD(Create);
    MANAGED_METHOD(WriteStartDocument);
    MANAGED_METHOD(WriteStartElement);
    MANAGED_METHOD(WriteAttributeString);
    MANAGED_METHOD(WriteString);
    MANAGED_METHOD(WriteElementString);
    MANAGED_METHOD(WriteEndElement);
    MANAGED_METHOD(WriteEndDocument);
    MANAGED_METHOD(Flush);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(Dispose);
}

namespace managed {

namespace {
// Text as UTF-8, without a detour for plain ASCII.
void AppendUtf8(std::string& out, std::u16string_view text) {
    // One unit outside ASCII sends the whole text through the converter, so surrogate pairs are
    // never split.
    for (char16_t unit : text)
        if (unit >= 0x80) {
            out += Utf16ToUtf8(text);
            return;
        }
    std::size_t at = out.size();
    out.resize(at + text.size());
    for (char16_t unit : text) out[at++] = static_cast<char>(unit);
}

// Returns the name as UTF-8 once it has passed the check. Callers run it before they touch the
// buffer or the stacks, so a bad name leaves the writer as it was.
std::string CheckedName(const Ref<String>& name) {
    if (name.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: localName");
    if (!IsXmlName(name->View())) Throw<ArgumentException>("Invalid name character in '" + name->ToUtf8() + "'.");
    std::string text;
    AppendUtf8(text, name->View());
    return text;
}

// A null text adds nothing, so a null attribute value is written as an empty pair of quotes.
void AppendEscaped(std::string& out, const Ref<String>& text, bool attribute) {
    if (!text.IsNull()) AppendXmlEscaped(out, text->View(), attribute);
}
}  // namespace

Ref<XmlWriter> XmlWriter::Create(const Ref<Stream>& output, const Ref<XmlWriterSettings>& settings) {
    if (output.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: output");
    Ref<XmlWriter> writer = New<XmlWriter>();
    writer->m_Output = output;
    // m_Settings is therefore never null after Create, which NewLine and WriteStartDocument rely
    // on.
    writer->m_Settings = settings.IsNull() ? New<XmlWriterSettings>() : settings;
    return writer;
}

void XmlWriter::CheckOpen() const {
    if (m_Closed) Throw<InvalidOperationException>("The Writer is closed or in error state.");
}

// Does nothing unless indenting is on. With the default indent, depth 2 gives a line break and
// four spaces.
void XmlWriter::NewLine(std::size_t depth) {
    if (!m_Settings->m_Indent) return;
    m_Pending += '\n';
    std::u16string_view indent = m_Settings->m_IndentChars.IsNull() ? std::u16string_view(u"  ") : m_Settings->m_IndentChars->View();
    for (std::size_t i = 0; i < depth; ++i) AppendUtf8(m_Pending, indent);
}

void XmlWriter::CloseStartTag() {
    if (m_StartTagOpen) m_Pending += '>';
    m_StartTagOpen = false;
}

void XmlWriter::WriteStartDocument() {
    CheckOpen();
    if (m_Started || m_RootWritten) Throw<InvalidOperationException>("WriteStartDocument must be the first call.");
    // Set even when the declaration is omitted, so a second call throws either way.
    m_Started = true;
    if (!m_Settings->m_OmitXmlDeclaration) m_Pending += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
}

void XmlWriter::WriteStartElement(const Ref<String>& name) {
    CheckOpen();
    std::string tag = CheckedName(name);
    // An empty stack after a root was written means that the root has ended, and a document has
    // only one.
    if (m_Open.empty() && m_RootWritten) Throw<InvalidOperationException>("Token StartElement in state Epilog would result in an invalid XML document.");
    CloseStartTag();
    // Must come before the push below, while back() is still the parent.
    if (!m_Open.empty()) m_HasChildElements.back() = true;
    // A root that comes first in the buffer gets no line break, but one behind a pending
    // declaration does. Inside a parent that already has text no break is added, as the white
    // space would become part of its content.
    if (!m_Pending.empty() || !m_Open.empty()) {
        if (m_Open.empty() || !m_HasText.back()) NewLine(m_Open.size());
    }
    m_Pending += '<';
    m_Pending += tag;
    m_Open.push_back(std::move(tag));
    m_HasChildElements.push_back(false);
    m_HasText.push_back(false);
    m_StartTagOpen = true;
    m_RootWritten = true;
}

void XmlWriter::WriteAttributeString(const Ref<String>& name, const Ref<String>& value) {
    CheckOpen();
    std::string attribute = CheckedName(name);
    if (!m_StartTagOpen) Throw<InvalidOperationException>("Token StartAttribute in state Content would result in an invalid XML document.");
    m_Pending += ' ';
    m_Pending += attribute;
    m_Pending += "=\"";
    AppendEscaped(m_Pending, value, true);
    m_Pending += '"';
}

void XmlWriter::WriteString(const Ref<String>& text) {
    CheckOpen();
    if (m_Open.empty()) Throw<InvalidOperationException>("Token Text in state Start would result in an invalid XML document.");
    // Happens even for null or empty text, so the element then ends with a full end tag rather
    // than " />".
    CloseStartTag();
    m_HasText.back() = true;
    AppendEscaped(m_Pending, text, false);
}

// A null value gives <a />, while an empty string gives <a></a>, because WriteString closes the
// start tag.
void XmlWriter::WriteElementString(const Ref<String>& name, const Ref<String>& value) {
    WriteStartElement(name);
    if (!value.IsNull()) WriteString(value);
    WriteEndElement();
}

void XmlWriter::WriteEndElement() {
    CheckOpen();
    if (m_Open.empty()) Throw<InvalidOperationException>("There was no XML start tag open.");
    if (m_StartTagOpen) {
        m_Pending += " />";
        m_StartTagOpen = false;
    } else {
        // Only an element with children and no text gets its end tag on a line of its own, at its
        // own depth. With indenting on, b inside a gives <a>, then <b /> indented by one step,
        // then </a> at depth 0.
        if (m_HasChildElements.back() && !m_HasText.back()) NewLine(m_Open.size() - 1);
        m_Pending += "</";
        m_Pending += m_Open.back();
        m_Pending += '>';
    }
    m_Open.pop_back();
    m_HasChildElements.pop_back();
    m_HasText.pop_back();
}

// Ends whatever is still open but does not flush; the text stays in the buffer until Flush or
// Close.
void XmlWriter::WriteEndDocument() {
    CheckOpen();
    if (!m_RootWritten) Throw<ArgumentException>("Document does not have a root element.");
    while (!m_Open.empty()) WriteEndElement();
}

void XmlWriter::Flush() {
    CheckOpen();
    if (m_Pending.empty()) return;
    m_Output->WriteBytes(m_Pending);
    m_Output->Flush();
    // Cleared only after both stream calls have returned; if one throws, the text is still
    // pending.
    m_Pending.clear();
}

// A repeated call returns at once, so Dispose after Close does nothing. m_Closed is set last
// because WriteEndElement and Flush both throw on a closed writer. The stream itself is not
// closed.
void XmlWriter::Close() {
    if (m_Closed) return;
    while (!m_Open.empty()) WriteEndElement();
    Flush();
    m_Closed = true;
}

}  // namespace managed
