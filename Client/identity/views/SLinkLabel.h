#pragma once
// An underlined label that opens a web address when a touch on it is released
// inside it (edges included); while pressed its text takes the pressed colour
// (red unless set). An empty address opens nothing.

#include <string>

#include "Platform/UIKit/Label.h"

namespace svc {

class SLinkLabel : public uikit::Label
{
public:
    explicit SLinkLabel(const std::string& url);

    void setHighlightColor(uikit::Color color) { m_highlightColor = color; }
    const std::string& getURL() const { return m_url; }

    void TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesMoved(const uikit::TouchList&, const uikit::TouchEvent&) override {}
    void TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;

    // The underline under the text, in the text's current colour.
    uikit::Rect getUnderlineRect() const;

private:
    std::string m_url;
    uikit::Color m_color;
    uikit::Color m_highlightColor = uikit::Color::Red();
};

}
