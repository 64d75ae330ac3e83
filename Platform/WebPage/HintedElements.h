#pragma once
// The elements of a page that carry presentational hints (PresentationalHints.h):
// litehtml's own element of the tag, which takes the hints as style after
// the user-agent sheet and before the page's own sheets, where a browser puts
// them. Null for an element without hints: litehtml then makes its own.

#include <memory>

#include <litehtml/litehtml.h>

namespace webpage
{
std::shared_ptr<litehtml::element> MakeHintedElement(const char* tag, const litehtml::string_map& attributes,
                                                     const std::shared_ptr<litehtml::document>& document);
}  // namespace webpage
