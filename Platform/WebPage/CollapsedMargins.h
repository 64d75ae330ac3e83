#pragma once
// litehtml collapses a block's top margin with its first child's (and its
// bottom margin with its last child's), but a parent block two levels up
// places it by the margin it had before that: a first child's margin nested
// in two blocks is laid out twice (an old manual's heading in two divs
// stands 40 px low). After a layout, HoldCollapsedMargins gives each block
// whose margin grew by collapsing that margin as its own, so that the next
// layout places it by it; it says whether it gave any, for the page to be
// laid out again.

#include <litehtml/litehtml.h>

namespace webpage
{
bool HoldCollapsedMargins(const litehtml::document::ptr& document);
}  // namespace webpage
