#pragma once
// The base of the login pages: a view built afresh from the page class's
// layout file ("<Class>" or, on a phone in a portrait application,
// "<Class>_portrait"), whose controls it owns. A control missing from the
// file is null, and the page goes on without it.

#include <memory>
#include <string>

#include <vector>

#include "Client/identity/views/LayoutFile.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/View.h"

namespace uikit {
class Button;
class Label;
class TextField;
}

namespace svc {

class LoginPage : public uikit::View
{
public:
    explicit LoginPage(const std::string& className);
    ~LoginPage() override;

    const std::string& layoutName() const { return m_layoutName; }
    // One layout pass over the page and everything in it (boxes line up their rows).
    void layoutTree();
    // Recognizers the controller adds to the page's controls live as long as the page.
    uikit::TapGestureRecognizer& addRecognizer(uikit::View& control, uikit::TapGestureRecognizer::Action action);

protected:
    // A page's own tap recognizer leaves a tap on a text field to the field, which takes the keyboard.
    static bool notOnTextField(uikit::TapGestureRecognizer& recognizer, uikit::View& touched);

    template <typename Kind>
    Kind* outlet(const std::string& name)
    {
        return m_layout->outlet<Kind>(name);
    }

    // A new family at the point size the layout gave.
    static void setFontFamily(uikit::Label* label, const std::string& family);
    static void setFontFamily(uikit::TextField* field, const std::string& family);
    static void setTitleFontFamily(uikit::Button* button, const std::string& family);
    static void setText(uikit::Label* label, const std::string& text);
    static void setTitle(uikit::Button* button, const std::string& title);
    static void setPlaceholder(uikit::TextField* field, const std::string& placeholder);
    static void shrinkToFit(uikit::Label* label);
    // The highlighted image of an OK button.
    static void setHighlightedImage(uikit::Button* button, const std::string& image);

private:
    std::string m_layoutName;
    std::unique_ptr<Layout> m_layout;
    std::vector<std::unique_ptr<uikit::TapGestureRecognizer>> m_recognizers;
};

}
