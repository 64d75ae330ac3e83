#pragma once
// The sharing dialog's preview picture, loaded from an address: a white
// border of 2 while it has no picture, none once the picture shows. A picture
// that fails to load leaves the bordered empty frame. Main thread; the load
// runs on the loader's thread.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/ImageView.h"

namespace svc {

class SocialImageView : public uikit::ImageView
{
public:
    explicit SocialImageView(uikit::Rect frame = uikit::Rect());
    ~SocialImageView() override;

    // Starts loading the address; a later call replaces an earlier load.
    void setImageURL(const std::string& url);
    bool isLoading() const { return m_loading; }

private:
    void loaded(uint64_t load, bool ok, const std::string& bytes);

    bool m_loading = false;
    uint64_t m_load = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
