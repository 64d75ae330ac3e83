#pragma once
// Whether a page asks for quirks mode, the layout rules of old pages: it has
// no doctype, or one that is not "html", or one of the old public or system
// identifiers browsers keep a list of (HTML 3.2, HTML 4.0 Transitional, and
// 4.01 Transitional or Frameset without a system identifier, among others).
// The parser's own answer takes only a missing doctype as quirky.

#include <string>

namespace webpage
{
bool IsQuirksMode(bool hasDoctype, const std::string& name, const std::string& publicId, const std::string& systemId);
}  // namespace webpage
