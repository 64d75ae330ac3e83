#pragma once
// A page's layout file: an XML tree of controls whose "name" attributes bind
// them to the page's outlets.
//
//   <page width="300" height="260">
//     <label name="titleLabel" frame="0 10 300 20" font="OpenSans-CondensedBold" size="16" text="..."/>
//     <button name="okButton" frame="100 200 100 40" background="button_ok" title="OK"/>
//     <hbox name="termsBox" frame="0 120 300 20"> <label .../> <label .../> </hbox>
//   </page>
//
// Kinds: view, label, button, textfield, imageview, picker, hbox. Attributes:
// frame "x y w h", hidden, text, title, key (a label's text or a button's title
// is then the language's text of the key, with the attribute's text as its
// English default), placeholder, font, size, color "r g b a" (0 to 1), align
// (left, center, right), lines, linebreak (wrap, clip, truncate), secure,
// image, background (identity images by
// name), interactive, backgroundColor "r g b a", corner (the layer's corner
// radius). The file belongs to the bundle and
// anyone may edit it: malformed XML gives an empty page; an unknown kind, a
// bad frame, or a name given twice leaves that control (and what it holds)
// out; each is named in the warnings. Files above kMaxLayoutFileSize are not read.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/View.h"

namespace svc {

constexpr size_t kMaxLayoutFileSize = 256u * 1024u;

class Layout
{
public:
    // The page's own view: the file's size, holding the top-level controls.
    uikit::View& root() { return *m_root; }
    // The named control of a kind, or null (a warning names a missing or
    // mismatched outlet).
    template <typename Kind>
    Kind* outlet(const std::string& name)
    {
        uikit::View* found = find(name);
        auto* typed = dynamic_cast<Kind*>(found);
        if (typed == nullptr)
            missing(name);
        return typed;
    }
    uikit::View* find(const std::string& name) const;
    size_t controlCount() const { return m_owned.size(); }
    const std::vector<std::string>& warnings() const { return m_warnings; }

    static std::unique_ptr<Layout> parse(const std::string& text);
    // An empty page, with the reason in the warnings, when the file cannot be read.
    static std::unique_ptr<Layout> readFile(const std::string& path);
    // "vantordata/layouts/<name>.xml" of the main bundle; every warning is logged.
    static std::unique_ptr<Layout> load(const std::string& name);
    const std::string& name() const { return m_name; }

private:
    Layout();
    uikit::View* make(const void* node, uikit::View& parent);
    // Logged at once: the page goes on without that control.
    void missing(const std::string& name);

    std::unique_ptr<uikit::View> m_root;
    std::vector<std::unique_ptr<uikit::View>> m_owned;
    std::map<std::string, uikit::View*> m_named;
    std::vector<std::string> m_warnings;
    std::string m_name;
};

}
