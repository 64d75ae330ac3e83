#include "Platform/WebPage/TextJustification.h"

#include <cstring>
#include <vector>

namespace webpage
{
namespace textjustification_detail
{
struct Item
{
    litehtml::element::ptr element;
    // A line break follows: the line this item ends is not spread.
    bool breakAfter = false;
};
typedef std::vector<Item> Items;

bool IsInlineLeaf(litehtml::style_display display)
{
    return display == litehtml::display_inline || display == litehtml::display_inline_text ||
           display == litehtml::display_inline_block || display == litehtml::display_inline_table;
}

// The words, spaces, breaks and inline boxes of a block's lines in order, in runs that a block
// inside it ends (the run's last line is not spread: a paragraph's last line is not).
void CollectRuns(const litehtml::element::ptr& element, std::vector<Items>& runs)
{
    for (size_t i = 0; i < element->get_children_count(); ++i)
    {
        const litehtml::element::ptr child = element->get_child(static_cast<int>(i));
        const litehtml::style_display display = child->get_display();
        if (child->is_break())
        {
            if (!runs.back().empty())
                runs.back().back().breakAfter = true;
            continue;
        }
        if (display == litehtml::display_none || child->get_float() != litehtml::float_none ||
            child->get_element_position() == litehtml::element_position_absolute ||
            child->get_element_position() == litehtml::element_position_fixed)
            continue;
        if (display == litehtml::display_inline && child->get_children_count() > 0)
            CollectRuns(child, runs);
        else if (IsInlineLeaf(display))
        {
            if (!child->skip())
                runs.back().push_back(Item{child});
        }
        else if (!runs.back().empty())
            runs.emplace_back();
    }
}

// A run's items cut into lines: an item that starts left of where the one before it ended
// begins a new line.
std::vector<Items> Lines(const Items& run)
{
    std::vector<Items> lines;
    int lastRight = 0;
    for (const Item& item : run)
    {
        const litehtml::position at = item.element->get_placement();
        if (lines.empty() || at.x < lastRight)
            lines.emplace_back();
        lines.back().push_back(item);
        lastRight = at.right();
    }
    return lines;
}

void Spread(const litehtml::element::ptr& block, const Items& line)
{
    size_t last = line.size();
    while (last > 0 && line[last - 1].element->is_white_space())
        --last;
    if (last == 0)
        return;
    std::vector<size_t> gaps;
    for (size_t i = 1; i + 1 < last; ++i)
        if (line[i].element->is_white_space())
            gaps.push_back(i);
    if (gaps.empty())
        return;
    const litehtml::position box = block->get_placement();
    const litehtml::position end = line[last - 1].element->get_placement();
    int left = 0;
    int right = box.width;
    block->get_line_left_right(end.y - box.y, box.width, left, right);
    const int extra = right - (end.right() - box.x);
    if (extra <= 0)
        return;
    // Each gap takes its share of the space, in whole pixels that add up to all of it.
    int moved = 0;
    size_t gap = 0;
    for (size_t i = gaps.front(); i < line.size(); ++i)
    {
        line[i].element->get_position().x += moved;
        if (gap < gaps.size() && i == gaps[gap])
        {
            ++gap;
            const int share = static_cast<int>(static_cast<long long>(extra) * gap / gaps.size()) - moved;
            line[i].element->get_position().width += share;
            moved += share;
        }
    }
}

void JustifyBlock(const litehtml::element::ptr& block)
{
    std::vector<Items> runs(1);
    CollectRuns(block, runs);
    for (const Items& run : runs)
    {
        const std::vector<Items> lines = Lines(run);
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (!lines[i].back().breakAfter)
                Spread(block, lines[i]);
    }
}

// Whether the element's text is justified: its own text-align, else its parent's (inherited).
bool IsJustified(const litehtml::element::ptr& element, bool parentJustified)
{
    const char* align = element->get_style_property("text-align", false, nullptr);
    return align == nullptr ? parentJustified : std::strcmp(align, "justify") == 0;
}

void Walk(const litehtml::element::ptr& element, bool parentJustified, int depth)
{
    // The markup limits keep documents far shallower than this.
    const litehtml::style_display display = element->get_display();
    // Words and spaces hold no lines of their own.
    if (depth > 1024 || display == litehtml::display_inline_text || element->get_children_count() == 0)
        return;
    const bool justified = IsJustified(element, parentJustified);
    if (justified && display != litehtml::display_inline && element->have_inline_child())
        JustifyBlock(element);
    for (size_t i = 0; i < element->get_children_count(); ++i)
        Walk(element->get_child(static_cast<int>(i)), justified, depth + 1);
}
}  // namespace textjustification_detail

void JustifyText(const litehtml::element::ptr& root)
{
    if (root)
        textjustification_detail::Walk(root, false, 0);
}
}  // namespace webpage
