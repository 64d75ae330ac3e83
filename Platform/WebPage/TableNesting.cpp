#include "Platform/WebPage/TableNesting.h"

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
}  // namespace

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
