/*
 * Flattens tables nested past a limit, either by renaming their tags or by giving them a block
 * display. Both ways walk the tree with a stack of their own and carry down the number of tables
 * around each node, so siblings do not affect each other's count. The styled way first parses the
 * page untouched, and when that is shallow enough hands the parse back for use. Otherwise it marks
 * each element with a number, parses again to learn which numbers lie too deep, then takes the
 * marks off and writes the styles.
 */
#include "Platform/WebPage/TableNesting.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace webpage
{
namespace
{
bool IsTablePart(const std::string& name)
{
    return name == "table" || name == "tr" || name == "td" || name == "th" || name == "tbody" || name == "thead" ||
           name == "tfoot" || name == "caption" || name == "col" || name == "colgroup";
}
const char* const kNodeMark = "data-page-node";

bool IsTable(litehtml::style_display display)
{
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

bool IsTablePart(litehtml::style_display display)
{
    switch (display)
    {
    case litehtml::display_table:
    case litehtml::display_inline_table:
    case litehtml::display_table_caption:
    case litehtml::display_table_cell:
    case litehtml::display_table_column:
    case litehtml::display_table_column_group:
    case litehtml::display_table_footer_group:
    case litehtml::display_table_header_group:
    case litehtml::display_table_row:
    case litehtml::display_table_row_group:
        return true;
    default:
        return false;
    }
}

// Calls visit(element, tables it is in, its own included) for every element of the styled document.
void EachStyledElement(const litehtml::element::ptr& root,
                       const std::function<void(const litehtml::element::ptr&, int)>& visit)
{
    std::vector<std::pair<litehtml::element::ptr, int>> pending{{root, 0}};
    while (!pending.empty())
    {
        auto [element, tables] = pending.back();
        pending.pop_back();
        if (IsTable(element->get_display()))
            ++tables;
        visit(element, tables);
        for (size_t i = 0; i < element->get_children_count(); ++i)
            pending.emplace_back(element->get_child(static_cast<int>(i)), tables);
    }
}

// Visits elements and skips text. The caller may keep the node pointers it is given as long as no
// children list changes, since they point into those lists.
void EachElement(MarkupNode& root, const std::function<void(MarkupNode&)>& visit)
{
    std::vector<MarkupNode*> pending{&root};
    while (!pending.empty())
    {
        MarkupNode* node = pending.back();
        pending.pop_back();
        if (node->isText)
            continue;
        visit(*node);
        for (MarkupNode& child : node->children)
            pending.push_back(&child);
    }
}
}  // namespace

bool FlattenDeepStyledTables(MarkupNode& root, bool doctype, const StyledParse& parse, litehtml::document::ptr& unchanged,
                             int maxNesting)
{
    unchanged = parse(SerializeMarkup(root, doctype));
    if (!unchanged || !unchanged->root())
        return false;
    int deepest = 0;
    EachStyledElement(unchanged->root(), [&deepest](const litehtml::element::ptr&, int tables) { deepest = std::max(deepest, tables); });
    if (deepest <= maxNesting)
        return false;
    unchanged.reset();
    // Which element of the markup each styled one is: each is marked with its number and styled again.
    std::vector<MarkupNode*> nodes;
    EachElement(root, [&nodes](MarkupNode& node) {
        // The number is the node's index in nodes, which leads from a styled element back to its
        // markup.
        node.attributes.emplace_back(kNodeMark, std::to_string(nodes.size()));
        nodes.push_back(&node);
    });
    const litehtml::document::ptr marked = parse(SerializeMarkup(root, doctype));
    std::vector<bool> tooDeep(nodes.size(), false);
    if (marked && marked->root())
        EachStyledElement(marked->root(), [&](const litehtml::element::ptr& element, int tables) {
            const char* mark = element->get_attr(kNodeMark);
            // Elements without a mark have no markup node to change. With a limit of 4, a cell of
            // the fifth table counts 5 and is taken, while a plain div inside that cell keeps its
            // display.
            if (mark == nullptr || tables <= maxNesting || !IsTablePart(element->get_display()))
                return;
            const size_t at = std::strtoul(mark, nullptr, 10);
            if (at < tooDeep.size())
                tooDeep[at] = true;
        });
    bool flattened = false;
    for (size_t at = 0; at < nodes.size(); ++at)
    {
        // The mark was added last, so it is the last attribute now. It must go before a style is
        // appended below, or the style would be removed in its place.
        nodes[at]->attributes.pop_back();
        if (!tooDeep[at])
            continue;
        flattened = true;
        auto style = std::find_if(nodes[at]->attributes.begin(), nodes[at]->attributes.end(),
                                  [](const auto& attribute) { return attribute.first == "style"; });
        // Written after the page's own declarations and marked important, so it wins over both
        // them and the sheets: "color:red" becomes "color:red;display:block !important".
        if (style == nodes[at]->attributes.end())
            nodes[at]->attributes.emplace_back("style", "display:block !important");
        else
            style->second += ";display:block !important";
    }
    return flattened;
}

bool FlattenDeepTables(MarkupNode& root, int maxNesting)
{
    bool flattened = false;
    // The markup's depth is capped before this (MarkupLimits): a stack of its own keeps it off the call stack.
    std::vector<std::pair<MarkupNode*, int>> pending{{&root, 0}};
    while (!pending.empty())
    {
        auto [node, tables] = pending.back();
        pending.pop_back();
        if (node->isText)
            continue;
        // Counted before the renaming below, so a table turned into a div still counts for those
        // inside it: with a limit of 4, the fifth and sixth are both flattened.
        if (node->name == "table")
            ++tables;
        if (tables > maxNesting && IsTablePart(node->name))
        {
            node->name = node->name == "col" || node->name == "colgroup" ? "span" : "div";
            flattened = true;
        }
        for (MarkupNode& child : node->children)
            pending.emplace_back(&child, tables);
    }
    return flattened;
}
}  // namespace webpage
