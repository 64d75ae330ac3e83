#pragma once
// Tables nested in tables are laid out again at every level to find their
// widths, so each level multiplies the layout's time (fifteen levels took
// seconds): a table nested deeper than the limit, and its rows, cells and
// groups, are laid out as plain blocks. Only the renderer's copy of the page
// is changed; its scripts see the page as it came.

#include "Platform/WebPage/MarkupTree.h"

namespace webpage
{
constexpr int kMaxTableNesting = 8;

// True when some table was laid flat.
bool FlattenDeepTables(MarkupNode& root, int maxNesting = kMaxTableNesting);
}  // namespace webpage
