/*
 * Makes litehtml elements that also take the text of their kHintsAttribute as style.
 * MakeHintedElement picks the litehtml class for the tag and wraps it in Hinted, which extends two
 * steps of litehtml's styling: parse_attributes adds the hints, and parse_styles corrects the
 * border colours once the styles are known.
 */
#include "Platform/WebPage/HintedElements.h"

#include <cstring>
#include <utility>

#include <litehtml/el_anchor.h>
#include <litehtml/el_body.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_tr.h>

#include "Platform/WebPage/PresentationalHints.h"

namespace webpage
{
namespace hintedelements_detail
{
// litehtml takes an element's attributes between its master sheet and the page's sheets.
template <class Element>
class Hinted : public Element
{
public:
    explicit Hinted(const std::shared_ptr<litehtml::document>& document) : Element(document) {}

    void parse_attributes() override
    {
        // The base goes first, so that where the element's own attributes and the hints set the
        // same property, the hints are added later and replace it.
        Element::parse_attributes();
        if (const char* hints = this->get_attr(kHintsAttribute))
            this->add_style(hints, "");
    }

    // A border given no colour takes the text's, as in a browser (litehtml takes black).
    void parse_styles(bool reparse) override
    {
        // The base fills m_css_borders from the style; colours written before this call would be
        // overwritten.
        Element::parse_styles(reparse);
        // True asks for the inherited value too, so a text colour set on an ancestor is found.
        const litehtml::web_color text = this->get_color("color", true);
        const std::pair<const char*, litehtml::css_border*> sides[] = {
            {"border-top-color", &this->m_css_borders.top},
            {"border-right-color", &this->m_css_borders.right},
            {"border-bottom-color", &this->m_css_borders.bottom},
            {"border-left-color", &this->m_css_borders.left}};
        // The lookup does not inherit and defaults to null, so null means this element itself
        // names no colour for that side. With color red and only border-top-color blue, the top
        // stays blue and the other three sides turn red.
        for (const auto& [property, side] : sides)
            if (this->get_style_property(property, false, nullptr) == nullptr)
                side->color = text;
    }
};

// The comparison is exact, so tag names must come in lower case, and neither pointer may be null.
bool Is(const char* tag, const char* name) { return std::strcmp(tag, name) == 0; }
}  // namespace hintedelements_detail

using namespace hintedelements_detail;

std::shared_ptr<litehtml::element> MakeHintedElement(const char* tag, const litehtml::string_map& attributes,
                                                     const std::shared_ptr<litehtml::document>& document)
{
    // The null test comes first because strcmp cannot take a null tag.
    if (tag == nullptr || attributes.find(kHintsAttribute) == attributes.end())
        return nullptr;
    // The same kind of element litehtml makes for the tag.
    if (Is(tag, "body"))
        return std::make_shared<Hinted<litehtml::el_body>>(document);
    if (Is(tag, "table"))
        return std::make_shared<Hinted<litehtml::el_table>>(document);
    // Header cells share the class of data cells, as in litehtml.
    if (Is(tag, "td") || Is(tag, "th"))
        return std::make_shared<Hinted<litehtml::el_td>>(document);
    if (Is(tag, "tr"))
        return std::make_shared<Hinted<litehtml::el_tr>>(document);
    if (Is(tag, "img"))
        return std::make_shared<Hinted<litehtml::el_image>>(document);
    if (Is(tag, "a"))
        return std::make_shared<Hinted<litehtml::el_anchor>>(document);
    if (Is(tag, "p"))
        return std::make_shared<Hinted<litehtml::el_para>>(document);
    if (Is(tag, "div"))
        return std::make_shared<Hinted<litehtml::el_div>>(document);
    if (Is(tag, "font"))
        return std::make_shared<Hinted<litehtml::el_font>>(document);
    // Headings, lists, row groups, blocks of text: plain elements to litehtml.
    static const char* const kPlain[] = {"h1",  "h2",   "h3",  "h4",    "h5",    "h6",         "ul",  "ol",
                                         "dl",  "menu", "dir", "thead", "tbody", "tfoot", "blockquote", "pre"};
    for (const char* plain : kPlain)
        if (Is(tag, plain))
            return std::make_shared<Hinted<litehtml::html_tag>>(document);
    // A tag that carries the attribute but is not listed above also ends here, and its hints are
    // not applied.
    return nullptr;
}
}  // namespace webpage
