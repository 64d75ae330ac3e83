#pragma once
// Tables nested in tables are laid out again at every level to find their
// widths, so each level multiplies the layout's time (fifteen levels took
// seconds, pages of eight levels a second): a table nested deeper than the
// limit, and its rows, cells and groups, are laid out as plain blocks,
// whether its markup or its style makes it a table. Only the renderer's copy
// of the page is changed; its scripts see the page as it came.

#include <functional>
#include <string>

#include <litehtml/litehtml.h>

#include "Platform/WebPage/MarkupTree.h"

namespace webpage
{
constexpr int kMaxTableNesting = 4;

// By their tags. True when some table was laid flat.
bool FlattenDeepTables(MarkupNode& root, int maxNesting = kMaxTableNesting);

// By the display their styles give them, as litehtml styles the markup (parse: the markup's
// document, styled). The elements too deep get a style of their own that makes them blocks.
// True when some did; otherwise unchanged is the markup's styled document, to be used as it is.
typedef std::function<litehtml::document::ptr(const std::string& markup)> StyledParse;
bool FlattenDeepStyledTables(MarkupNode& root, bool doctype, const StyledParse& parse,
                             litehtml::document::ptr& unchanged, int maxNesting = kMaxTableNesting);
}  // namespace webpage
