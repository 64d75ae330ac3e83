#include "Client/identity/views/SLinkLabel.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/URLOpener.h"

namespace svc {

SLinkLabel::SLinkLabel(const std::string& url) : m_url(url)
{
    SetBackgroundColor(uikit::Color::Clear());
    SetUserInteractionEnabled(true);
}

void SLinkLabel::TouchesBegan(const uikit::TouchList&, const uikit::TouchEvent&)
{
    m_color = GetTextColor();
    SetTextColor(m_highlightColor);
}

void SLinkLabel::TouchesCancelled(const uikit::TouchList&, const uikit::TouchEvent&) { SetTextColor(m_color); }

void SLinkLabel::TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent&)
{
    SetTextColor(m_color);
    for (const uikit::Touch* touch : touches)
    {
        if (touch->GetView() != this || m_url.empty())
            continue;
        const uikit::Point at = touch->LocationInView(this);
        const uikit::Rect frame = GetFrame();
        if (at.x < 0.0 || at.y < 0.0 || at.x > frame.width || at.y > frame.height)
            continue;
        if (uikit::Application* application = uikit::Application::Shared())
            application->OpenURL(m_url);
        else
            uikit::URLOpener::Open(m_url, false);
        return;
    }
}

uikit::Rect SLinkLabel::getUnderlineRect() const
{
    const uikit::Rect bounds = GetBounds();
    return uikit::Rect{0.0, bounds.height + 0.5 + uikit::FontDescender(GetFont()), bounds.width, 1.0};
}

}
