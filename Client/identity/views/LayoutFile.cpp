/*
 * Builds UIKit controls from XML text with pugixml. Loading goes from a bundle path through a
 * bounded read to the parser, which walks the elements depth first and attaches each control to
 * its parent before building the control's children. The layout owns the controls in one flat
 * list, while the view tree and the name map hold plain pointers into it, so neither is valid once
 * the layout is gone. Trouble in the input is collected as warnings, and a layout object comes
 * back even from unusable input.
 */
#include "Client/identity/views/LayoutFile.h"

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SHVBox.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TextField.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

// Nesting deeper than this is refused (a hostile file could exhaust the stack).
const int kMaxDepth = 32;

// Succeeds only for exactly count numbers: for four, "0 10 300" is too short and "0 10 300 20 5"
// leaves a rest, so both fail. After a failure out may be partly written, so callers must not use
// it.
bool readNumbers(const char* text, double* out, int count)
{
    // The classic locale keeps the point as decimal separator, whatever global locale the process
    // has set.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i]) || std::fabs(out[i]) > 100000.0)
            return false;
    // Another readable word after the last number means malformed text; trailing spaces alone
    // pass.
    std::string rest;
    return !(in >> rest);
}

// A missing frame is no error and leaves the caller's rectangle as it was. Negative positions are
// allowed, negative sizes are not.
bool readFrame(const pugi::xml_node& node, uikit::Rect& frame)
{
    const pugi::xml_attribute attribute = node.attribute("frame");
    if (!attribute)
        return true;
    double values[4];
    if (!readNumbers(attribute.value(), values, 4) || values[2] < 0.0 || values[3] < 0.0)
        return false;
    frame = uikit::Rect{values[0], values[1], values[2], values[3]};
    return true;
}

// Name and size are replaced independently, so a file may give just one of them. A size that is
// malformed or not between 0 and 1000 silently keeps the fallback's size.
uikit::Font readFont(const pugi::xml_node& node, const uikit::Font& fallback)
{
    uikit::Font font = fallback;
    if (const pugi::xml_attribute name = node.attribute("font"))
        font.name = name.value();
    double size = 0.0;
    if (const pugi::xml_attribute attribute = node.attribute("size"))
        if (readNumbers(attribute.value(), &size, 1) && size > 0.0 && size < 1000.0)
            font.pointSize = size;
    return font;
}

// False means absent or malformed alike, with color untouched, so the caller leaves the control's
// default colour in place.
bool readColor(const pugi::xml_node& node, const char* name, uikit::Color& color)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    double values[4];
    if (!attribute || !readNumbers(attribute.value(), values, 4))
        return false;
    color = uikit::Color{values[0], values[1], values[2], values[3]};
    return true;
}

// A missing or unknown value falls through to left.
int readAlignment(const pugi::xml_node& node)
{
    const std::string align = node.attribute("align").value();
    return align == "center" ? uikit::kTextAlignmentCenter
                             : align == "right" ? uikit::kTextAlignmentRight : uikit::kTextAlignmentLeft;
}

// A text with a "key" is the language's text of that key, the attribute's text its English default.
std::string readText(const pugi::xml_node& node, const char* name)
{
    const std::string text = node.attribute(name).value();
    const pugi::xml_attribute key = node.attribute("key");
    return key && *key.value() != '\0' ? localizedString(key.value(), text) : text;
}

// The fallback is the control's own mode, so an absent or unknown value changes nothing.
int readLineBreak(const pugi::xml_node& node, int fallback)
{
    const std::string mode = node.attribute("linebreak").value();
    return mode == "wrap" ? uikit::kLineBreakWordWrap
                          : mode == "clip" ? uikit::kLineBreakClip : mode == "truncate" ? uikit::kLineBreakTruncateTail : fallback;
}

// Counts the ancestors, including <page> and the document node above it. A control directly in the
// page therefore has depth 2, and with a limit of 32 controls can be nested 31 levels deep.
int depthOf(const pugi::xml_node& node)
{
    int depth = 0;
    for (pugi::xml_node up = node.parent(); up; up = up.parent())
        ++depth;
    return depth;
}

}

Layout::Layout() : m_root(new uikit::View()) {}

// Outlets are asked for after load has written its warnings to the log, so this one has to be
// logged here as well as stored.
void Layout::missing(const std::string& name)
{
    m_warnings.push_back("no " + name + " of the expected kind");
    lang::log::write("LoginViews", lang::log::Warning, "Layout %s: no %s of the expected kind", m_name.c_str(), name.c_str());
}

uikit::View* Layout::find(const std::string& name) const
{
    auto found = m_named.find(name);
    return found != m_named.end() ? found->second : nullptr;
}

// Builds one control and, by recursion, what it holds. The frame, name and depth checks come
// before anything is created or registered, so a refused element leaves no trace but its warning,
// and its children are never visited. The node comes as an untyped pointer, which keeps pugixml's
// types out of the header.
uikit::View* Layout::make(const void* opaque, uikit::View& parent)
{
    const pugi::xml_node& node = *static_cast<const pugi::xml_node*>(opaque);
    const std::string kind = node.name();
    const std::string name = node.attribute("name").value();
    const std::string where = "line of <" + kind + (name.empty() ? "" : " " + name) + ">";
    uikit::Rect frame;
    if (!readFrame(node, frame))
    {
        m_warnings.push_back("bad frame in " + where);
        return nullptr;
    }
    // The first control of a name keeps it. Names are registered only once a control is made, so a
    // refused element does not use up its name.
    if (!name.empty() && m_named.count(name) != 0)
    {
        m_warnings.push_back("the name " + name + " is given twice");
        return nullptr;
    }
    if (depthOf(node) > kMaxDepth)
    {
        m_warnings.push_back("controls nested too deep at " + where);
        return nullptr;
    }

    // Each branch fills in what is special to its kind and hands over to view; the attributes
    // shared by all kinds are applied after the chain.
    std::unique_ptr<uikit::View> view;
    uikit::Color color;
    if (kind == "view")
    {
        view = std::make_unique<uikit::View>(frame);
    }
    else if (kind == "hbox")
    {
        view = std::make_unique<SHVBox>(frame);
    }
    else if (kind == "label")
    {
        // The label exists before its font and line break are read, because its own defaults serve
        // as their fallbacks.
        auto label = std::make_unique<uikit::Label>(frame);
        label->SetText(readText(node, "text"));
        label->SetFont(readFont(node, label->GetFont()));
        label->SetTextAlignment(readAlignment(node));
        label->SetNumberOfLines(node.attribute("lines").as_int(1));
        label->SetLineBreakMode(readLineBreak(node, label->GetLineBreakMode()));
        if (readColor(node, "color", color))
            label->SetTextColor(color);
        view = std::move(label);
    }
    else if (kind == "button")
    {
        auto button = std::make_unique<uikit::Button>(frame);
        button->SetTitle(readText(node, "title"), uikit::kControlStateNormal);
        button->GetTitleLabel().SetFont(readFont(node, button->GetTitleLabel().GetFont()));
        if (readColor(node, "color", color))
            button->SetTitleColor(color, uikit::kControlStateNormal);
        if (const pugi::xml_attribute image = node.attribute("image"))
            button->SetImage(SUtils::identityImage(image.value()), uikit::kControlStateNormal);
        if (const pugi::xml_attribute background = node.attribute("background"))
            button->SetBackgroundImage(SUtils::identityImage(background.value()), uikit::kControlStateNormal);
        view = std::move(button);
    }
    else if (kind == "textfield")
    {
        auto field = std::make_unique<uikit::TextField>(frame);
        // A field's text and placeholder are taken as written; "key" is looked up for labels and
        // buttons only.
        field->SetText(node.attribute("text").value());
        field->SetPlaceholder(node.attribute("placeholder").value());
        field->SetFont(readFont(node, field->GetFont()));
        field->SetSecureTextEntry(node.attribute("secure").as_bool(false));
        if (const pugi::xml_attribute background = node.attribute("background"))
            field->SetBackground(SUtils::identityImage(background.value()));
        view = std::move(field);
    }
    else if (kind == "imageview")
    {
        auto image = std::make_unique<uikit::ImageView>(frame);
        if (const pugi::xml_attribute named = node.attribute("image"))
            image->SetImage(SUtils::identityImage(named.value()));
        view = std::move(image);
    }
    else if (kind == "picker")
    {
        view = std::make_unique<uikit::PickerView>(frame);
    }
    else
    {
        m_warnings.push_back("unknown control kind <" + kind + ">");
        return nullptr;
    }
    view->SetHidden(node.attribute("hidden").as_bool(false));
    // Set only when the attribute is present, since the default differs between kinds: in UIKit an
    // image view ignores touches and a button takes them.
    if (const pugi::xml_attribute interactive = node.attribute("interactive"))
        view->SetUserInteractionEnabled(interactive.as_bool(true));
    if (readColor(node, "backgroundColor", color))
        view->SetBackgroundColor(color);
    double corner = 0.0;
    if (const pugi::xml_attribute attribute = node.attribute("corner"))
        if (readNumbers(attribute.value(), &corner, 1) && corner >= 0.0)
            view->GetLayer().SetCornerRadius(corner);

    // The plain pointer is taken before the move, which leaves view null.
    uikit::View* made = view.get();
    m_owned.push_back(std::move(view));
    if (!name.empty())
        m_named[name] = made;
    parent.AddSubview(made);
    // Comments and text between the elements are skipped. A child that fails returns null, which
    // is ignored here, so its siblings and this control stay.
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            make(&child, *made);
    return made;
}

// Size and syntax errors return early with an empty root; a bad page size only adds a warning, and
// the controls are still built.
std::unique_ptr<Layout> Layout::parse(const std::string& text)
{
    std::unique_ptr<Layout> layout(new Layout());
    if (text.size() > kMaxLayoutFileSize)
    {
        layout->m_warnings.push_back("layout larger than " + std::to_string(kMaxLayoutFileSize) + " bytes");
        return layout;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    const pugi::xml_node page = document.child("page");
    // pugixml can keep the part of a tree it read before an error, so finding <page> is not enough
    // and the parse result is tested too.
    if (!result || !page)
    {
        layout->m_warnings.push_back(result ? std::string("no <page> element") : std::string(result.description()));
        return layout;
    }
    double size[2] = {0.0, 0.0};
    // Joining both attributes lets one call check them. If the width is missing, " 260" holds one
    // number instead of two and the size is refused.
    const std::string sizeText = std::string(page.attribute("width").value()) + " " + page.attribute("height").value();
    if (!readNumbers(sizeText.c_str(), size, 2) || size[0] < 0.0 || size[1] < 0.0)
        layout->m_warnings.push_back("bad page size");
    else
        layout->m_root->SetFrame(uikit::Rect{0.0, 0.0, size[0], size[1]});
    for (const pugi::xml_node& child : page.children())
        if (child.type() == pugi::node_element)
            layout->make(&child, *layout->m_root);
    return layout;
}

// The text goes through parse, so its checks apply to files and strings alike.
std::unique_ptr<Layout> Layout::readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        // Parsing empty text gives an empty page with a parser warning, which the assignment
        // replaces with the real reason.
        std::unique_ptr<Layout> empty = parse("");
        empty->m_warnings.assign(1, "no layout file " + path);
        return empty;
    }
    // One byte more than the limit is requested: a file of 262144 bytes passes, while a larger one
    // arrives as 262145 bytes and is refused by parse without being read whole.
    std::string text(kMaxLayoutFileSize + 1, '\0');
    file.read(&text[0], static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early, so gcount gives the true length and the zero filling is
    // cut off.
    text.resize(static_cast<size_t>(file.gcount()));
    return parse(text);
}

std::unique_ptr<Layout> Layout::load(const std::string& name)
{
    std::unique_ptr<Layout> layout =
        readFile(uikit::Bundle::Main().GetPath() + "/vantordata/layouts/" + name + ".xml");
    // The name is kept for the warnings that later outlet calls may log.
    layout->m_name = name;
    for (const std::string& warning : layout->warnings())
        lang::log::write("LoginViews", lang::log::Warning, "Layout %s: %s", name.c_str(), warning.c_str());
    return layout;
}

}
