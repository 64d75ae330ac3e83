/*
 * Shows a remote picture, with a bordered frame and a failure text as the fallback. setImageURL
 * hands the load to the loader's thread, whose completion does no more than post to the main
 * queue; loaded() runs there, decodes the bytes and updates the view. A load number discards
 * answers for superseded addresses, and a shared flag discards those that arrive after the view is
 * gone.
 */
#include "Client/social/SocialImageView.h"

#include <vector>

#include "Client/social/MainQueue.h"
#include "Client/social/SharingTexts.h"
#include "Client/social/SharingViewLayout.h"
#include "Client/social/SocialImageLoader.h"
#include "Platform/UIKit/Screen.h"

namespace svc {

SocialImageView::SocialImageView(uikit::Rect frame) : ImageView(frame)
{
    GetLayer().SetBorderColor(uikit::Color::White());
    GetLayer().SetBorderWidth(2.0);
    m_failureLabel.SetFont(uikit::Font{SharingViewLayout::fontName(), SharingViewLayout::textViewFontSize()});
    m_failureLabel.SetTextColor(uikit::Color::White());
    m_failureLabel.SetTextAlignment(uikit::kTextAlignmentCenter);
    m_failureLabel.SetNumberOfLines(0);
    m_failureLabel.SetLineBreakMode(uikit::kLineBreakWordWrap);
    m_failureLabel.SetBackgroundColor(uikit::Color::Clear());
    m_failureLabel.SetHidden(true);
    AddSubview(&m_failureLabel);
}

SocialImageView::~SocialImageView()
{
    *m_alive = false;
}

void SocialImageView::setImageURL(const std::string& url)
{
    m_loading = true;
    showFailure(false);
    // After two calls m_load is 2, so the answer carrying 1 is ignored even if it succeeded.
    const uint64_t load = ++m_load;
    const std::weak_ptr<bool> alive = m_alive;
    SocialImageLoader::load(url, [this, alive, load](bool ok, const std::string& bytes) {
        runOnMainQueue([this, alive, load, ok, bytes]() {
            // Tested on the main queue, where the view is also destroyed, so it cannot go away
            // between this test and the call.
            if (const std::shared_ptr<bool> living = alive.lock())
                if (*living)
                    loaded(load, ok, bytes);
        });
    });
}

void SocialImageView::loaded(uint64_t load, bool ok, const std::string& bytes)
{
    if (load != m_load)
        return;
    m_loading = false;
    std::string error;
    const uikit::ImagePtr decoded =
        ok ? uikit::Image::FromData(std::vector<uint8_t>(bytes.begin(), bytes.end()), error) : nullptr;
    // A failed load and bytes that do not decode end the same way; the decoder's error text is not
    // shown.
    if (decoded == nullptr)
        return showFailure(true);
    SetImage(std::make_shared<uikit::Image>(decoded->GetPixelWidth(), decoded->GetPixelHeight(), decoded->GetPixels(),
                                            uikit::Screen::Main().GetScale()));
    GetLayer().SetBorderWidth(0.0);
}

void SocialImageView::showFailure(bool failed)
{
    m_failed = failed;
    if (failed)
    {
        // Inside the border, a little clear of it.
        const uikit::Rect bounds = GetBounds();
        // With a multiplier of 1 and bounds of 100 by 80, the label is 88 by 68 at (6, 6).
        const double inset = 6.0 * SharingViewLayout::multiplier();
        m_failureLabel.SetFrame(uikit::Rect{inset, inset, bounds.width - 2.0 * inset, bounds.height - 2.0 * inset});
        m_failureLabel.SetText(sharingtexts::pictureNotLoaded());
    }
    m_failureLabel.SetHidden(!failed);
}

}
