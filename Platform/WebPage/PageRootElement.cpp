/*
 * Supplies a litehtml html_tag whose display is corrected each time its styles are parsed, with
 * the mapping in a free function that needs no element.
 */
#include "Platform/WebPage/PageRootElement.h"

namespace webpage
{
namespace
{
class PageRootElement : public litehtml::html_tag
{
public:
    explicit PageRootElement(const std::shared_ptr<litehtml::document>& document) : litehtml::html_tag(document) {}

    void parse_styles(bool isReparse) override
    {
        // The base class has to run first, since it works out the m_display that is corrected
        // below.
        litehtml::html_tag::parse_styles(isReparse);
        // An html element inside foreign content has a parent and is no root.
        if (parent() == nullptr)
            m_display = RootDisplay(m_display);
    }
};
}  // namespace

litehtml::style_display RootDisplay(litehtml::style_display display)
{
    switch (display)
    {
    // These can stand without a parent's box; none is kept so that a hidden root stays hidden.
    case litehtml::display_none:
    case litehtml::display_block:
    case litehtml::display_list_item:
    case litehtml::display_table:
        return display;
    case litehtml::display_inline_table:
        return litehtml::display_table;
    default:
        return litehtml::display_block;
    }
}

std::shared_ptr<litehtml::element> MakePageRootElement(const std::shared_ptr<litehtml::document>& document)
{
    return std::make_shared<PageRootElement>(document);
}
}  // namespace webpage
