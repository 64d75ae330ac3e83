#pragma once
// A page's document as a plain tree: elements with their attributes, and
// text. ParseMarkup reads a page's HTML as a browser would (through gumbo,
// after LimitMarkupNesting) and keeps no more than the limits allow of the
// tree the parser built; comments are left out. SerializeMarkup writes a
// tree back as HTML that parses to the same tree, without the scripts' text,
// which only the page's script layer reads.

#include <string>
#include <utility>
#include <vector>

#include "Platform/WebPage/MarkupLimits.h"
#include "Platform/WebPage/MarkupScanner.h"

namespace webpage
{
struct MarkupNode
{
    bool isText = false;
    // An element's lower-case tag name.
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // A text node's text.
    std::string text;
    std::vector<MarkupNode> children;

    const std::string* Attribute(const std::string& attribute) const;
};

struct ParsedMarkup
{
    // The html element, with its head and body.
    MarkupNode root;
    bool hasDoctype = false;
    // No doctype, or one of the old ones that ask for the old layout rules.
    bool quirksMode = false;
    MarkupCuts cuts;
};

ParsedMarkup ParseMarkup(const std::string& html, const MarkupLimits& limits);
// The nodes that HTML makes as the content of an element of the context tag
// (innerHTML); elements counts those already in the page, against the limit.
std::vector<MarkupNode> ParseMarkupFragment(const std::string& html, const std::string& contextTag,
                                            const MarkupLimits& limits, int elementsBefore, MarkupCuts& cuts);

std::string SerializeMarkup(const MarkupNode& root, bool doctype);
// The markup of the node's children (what innerHTML reads).
std::string SerializeChildren(const MarkupNode& node);
bool IsVoidElement(const std::string& name);
}  // namespace webpage
