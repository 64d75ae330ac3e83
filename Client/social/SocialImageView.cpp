#include "Client/social/SocialImageView.h"

#include <vector>

#include "Client/social/MainQueue.h"
#include "Client/social/SocialImageLoader.h"
#include "Platform/UIKit/Screen.h"

namespace svc {

SocialImageView::SocialImageView(uikit::Rect frame) : ImageView(frame)
{
    GetLayer().SetBorderColor(uikit::Color::White());
    GetLayer().SetBorderWidth(2.0);
}

SocialImageView::~SocialImageView()
{
    *m_alive = false;
}

void SocialImageView::setImageURL(const std::string& url)
{
    m_loading = true;
    const uint64_t load = ++m_load;
    const std::weak_ptr<bool> alive = m_alive;
    SocialImageLoader::load(url, [this, alive, load](bool ok, const std::string& bytes) {
        runOnMainQueue([this, alive, load, ok, bytes]() {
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
    if (!ok)
        return;
    std::string error;
    const uikit::ImagePtr decoded = uikit::Image::FromData(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
    if (decoded == nullptr)
        return;
    SetImage(std::make_shared<uikit::Image>(decoded->GetPixelWidth(), decoded->GetPixelHeight(), decoded->GetPixels(),
                                            uikit::Screen::Main().GetScale()));
    GetLayer().SetBorderWidth(0.0);
}

}
