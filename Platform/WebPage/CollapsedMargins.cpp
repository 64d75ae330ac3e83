#include "Platform/WebPage/CollapsedMargins.h"

#include <string>
#include <vector>

namespace webpage
{
namespace collapsedmargins_detail
{
// The element's own margin on a side in pixels, as its styles give it (auto is none).
int OwnMargin(const litehtml::document& document, const litehtml::element& element, const char* property,
              int containerWidth)
{
    const char* value = element.get_style_property(property, false, "0");
    if (value == nullptr || std::string(value) == "auto")
        return 0;
    bool percent = false;
    const int number = document.cvt_units(value, element.get_font_size(), &percent);
    return percent ? containerWidth * number / 100 : number;
}

void Collect(const litehtml::document& document, const litehtml::element::ptr& element, int depth,
             std::vector<litehtml::element::ptr>& grown)
{
    if (depth > 1024)
        return;
    const litehtml::element::ptr parent = element->parent();
    if (parent && element->get_children_count() > 0 && element->in_normal_flow())
    {
        // A margin of none cannot have grown; the styles are read only for the others.
        const int width = parent->get_position().width;
        if ((element->margin_top() > 0 && element->margin_top() > OwnMargin(document, *element, "margin-top", width)) ||
            (element->margin_bottom() > 0 &&
             element->margin_bottom() > OwnMargin(document, *element, "margin-bottom", width)))
            grown.push_back(element);
    }
    for (size_t i = 0; i < element->get_children_count(); ++i)
        Collect(document, element->get_child(static_cast<int>(i)), depth + 1, grown);
}
}  // namespace collapsedmargins_detail

bool HoldCollapsedMargins(const litehtml::document::ptr& document)
{
    std::vector<litehtml::element::ptr> grown;
    collapsedmargins_detail::Collect(*document, document->root(), 0, grown);
    for (const litehtml::element::ptr& element : grown)
    {
        // Above the element's own style attribute, which its styles are read from again.
        element->add_style("margin-top:" + std::to_string(element->margin_top()) + "px !important;margin-bottom:" +
                               std::to_string(element->margin_bottom()) + "px !important",
                           "");
        element->parse_styles(true);
    }
    return !grown.empty();
}
}  // namespace webpage
