#include "Platform/WebPage/PreformattedText.h"

namespace webpage
{
namespace preformattedtext_detail
{
bool IsPreformatted(const std::string& name) { return name == "pre" || name == "listing" || name == "xmp"; }

// The first text of the node, through its leading elements; false when an element with nothing
// in it comes first or there is no text.
bool HoldFirstText(MarkupNode& node, int depth)
{
    if (node.children.empty() || depth > 64)
        return false;
    MarkupNode& first = node.children.front();
    if (!first.isText)
        return HoldFirstText(first, depth + 1);
    if (first.text.compare(0, 1, "\n") != 0)
        return false;
    MarkupNode holder;
    holder.name = "span";
    holder.attributes.emplace_back("style", "display:inline-block");
    node.children.insert(node.children.begin(), std::move(holder));
    return true;
}

void Walk(MarkupNode& node, int depth)
{
    if (depth > 1024)
        return;
    if (IsPreformatted(node.name))
    {
        HoldFirstText(node, 0);
        return;
    }
    for (MarkupNode& child : node.children)
        if (!child.isText)
            Walk(child, depth + 1);
}
}  // namespace preformattedtext_detail

void HoldLeadingLineFeeds(MarkupNode& root) { preformattedtext_detail::Walk(root, 0); }
}  // namespace webpage
