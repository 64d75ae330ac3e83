#pragma once
// What a browser adds to an element's style below every style sheet of the
// page: its presentational attributes as declarations (a body's text, link
// and background colours; a table's border, cellspacing, cellpadding, width,
// bgcolor and align; a row's or cell's bgcolor, align, valign, width, height
// and nowrap; an image's width, height and border; a font's size and color;
// a block's align), and in
// quirks mode (an old page without a standards doctype) the top margin of a
// body's or a table cell's first block and the bottom margin of its last,
// which such pages expect to be dropped. An empty paragraph without
// attributes is left out of the layout: a browser collapses the margins
// around it through it.
//
// AddPresentationalHints writes each element's declarations into its
// kHintsAttribute; HintedElements hands them to litehtml at that level of
// the cascade. A page's own attribute of that name is dropped first, and
// every value written is rebuilt from the numbers, colours and keywords read
// from the attribute, so no attribute can add a declaration of its own.

#include "Platform/WebPage/MarkupTree.h"

namespace webpage
{
extern const char* const kHintsAttribute;

void AddPresentationalHints(MarkupNode& root, bool quirksMode);
}  // namespace webpage
