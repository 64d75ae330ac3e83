#pragma once
// The character rules of XML text, both ways: escaping text and attribute values for writing,
// and resolving the references in what the parser read.
#include <cstddef>
#include <string>
#include <string_view>

namespace managed {

// Appends `text` as UTF-8 (a lone surrogate as U+FFFD) with & < > escaped, and CR and the other
// control characters as character references; in an attribute value also " and tab and LF, so
// that reading gives the value back unchanged.
void AppendXmlEscaped(std::string& out, std::u16string_view text, bool attribute);

// `raw` (UTF-8) with its references resolved: the five predefined entities and character
// references. No document type is read, so any other entity is undeclared. Throws XmlException
// for an undeclared entity or a malformed reference, naming `offset` (where `raw` starts).
std::string ResolveXmlReferences(std::string_view raw, std::ptrdiff_t offset);

}  // namespace managed
