#pragma once
// litehtml drops a line feed that starts the first line of a preformatted
// block (a pre, listing or xmp), where a browser keeps it as an empty line:
// old manuals open their pre with a line feed inside a b. An empty inline box
// put before such a line feed holds the first line, so the feed ends it.

#include "Platform/WebPage/MarkupTree.h"

namespace webpage
{
void HoldLeadingLineFeeds(MarkupNode& root);
}  // namespace webpage
