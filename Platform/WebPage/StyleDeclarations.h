#pragma once
// A browser ignores a style declaration whose value it does not know: the
// property keeps what it inherits or what an earlier rule gave it. litehtml
// instead resets such a property to its initial value, so that a table cell's
// "vertical-align: midle" loses the middle its row group hands down. These
// drop the declarations of the alignment properties (vertical-align,
// text-align) whose value is none of theirs before litehtml reads the styles;
// every other declaration is left as it was written.

#include <string>

namespace webpage
{
// A declaration list: a style attribute, or the inside of a rule's braces.
std::string DropUnknownAlignments(const std::string& declarations);
// A style sheet: the declarations of every rule, in @media blocks too.
std::string DropUnknownAlignmentsInSheet(const std::string& sheet);

// The markers of an HTML comment ("<!--", "-->") between a sheet's rules, which old pages wrap
// their sheets in, left out as a browser ignores them (litehtml took each as part of the next
// rule's selector and lost that rule).
std::string DropCommentMarkers(const std::string& sheet);
}  // namespace webpage
