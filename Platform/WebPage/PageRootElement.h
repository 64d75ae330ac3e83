#pragma once
// The page's root element as a browser lays it out: its display is made a
// block-level one (a cell, a row, a group, a column or a caption of a table,
// and any inline display, become block; inline-table becomes table), since
// nothing outside the root could hold the box it asks for. litehtml's table
// repair wraps a row or a cell in the boxes it lacks through the element's
// parent, and the root has none: a page that styles its root as a table cell
// would otherwise stop the program. Made by PageCanvas for the html element.

#include <memory>

#include <litehtml/litehtml.h>

namespace webpage
{
// The display the root element takes for the one its style gives.
litehtml::style_display RootDisplay(litehtml::style_display display);

std::shared_ptr<litehtml::element> MakePageRootElement(const std::shared_ptr<litehtml::document>& document);
}  // namespace webpage
