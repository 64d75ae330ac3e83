#pragma once
// Lines of a block whose text-align is justify, spread to both edges after
// layout as a browser spreads them: the space left at a line's end is shared
// out over the gaps between its words, every line but a paragraph's last and
// those ended by a line break. litehtml lays such lines out flush left; this
// moves its words and widens its spaces, so that drawing and taps follow.

#include <litehtml/litehtml.h>

namespace webpage
{
// Every justified block under the element, after each layout.
void JustifyText(const litehtml::element::ptr& root);
}  // namespace webpage
