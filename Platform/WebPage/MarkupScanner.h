#pragma once
// A first pass over a page's HTML text, before the parser: it follows the
// tags as the parser would open and close them (void elements, the common
// implied ends of p, li, dt, dd, option and table cells, raw text in
// script and style) and drops the tags that would nest deeper, make more
// elements or keep more formatting elements open than the limits allow, and
// the comments. Style sheet text past its budget is dropped. The parser's
// own work then stays bounded: it takes time in the square of the depth.

#include <string>
#include <vector>

#include "Platform/WebPage/MarkupLimits.h"

namespace webpage
{
// The limits a text went past, each named once ("depth", "elements", ...).
struct MarkupCuts
{
    std::vector<std::string> limits;

    void Add(const char* limit);
    bool Any() const { return !limits.empty(); }
};

std::string LimitMarkupNesting(const std::string& html, const MarkupLimits& limits, MarkupCuts& cuts);

// Lengths in a style sheet or style attribute past kMaxCSSNumber become it;
// colours, names, strings and URLs are left as they are.
std::string ClampCSSNumbers(const std::string& css);
}  // namespace webpage
