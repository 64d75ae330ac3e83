#pragma once
// A bubble with a message of up to two lines, sized to its text and hung
// below an error icon with its right edge a little right of the icon's.

#include <string>

#include "Client/identity/views/SLabel.h"
#include "Platform/UIKit/ImageView.h"

namespace svc {

class SErrorPopup : public uikit::ImageView
{
public:
    SErrorPopup();

    void setText(const std::string& text) { m_label.SetText(text); }
    const std::string& getText() const { return m_label.GetText(); }
    SLabel& getLabel() { return m_label; }
    // The text's size within 220 x 90 (330 x 135 on a tablet), plus a margin.
    uikit::Size naturalSize() const;
    // The rectangle is in the superview's coordinates; the origin never goes negative.
    void anchorToRect(uikit::Rect rect);
    void LayoutSubviews() override;

private:
    SLabel m_label;
};

}
