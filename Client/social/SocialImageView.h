#pragma once
// The sharing dialog's preview picture, loaded from an address: a white
// border of 2 while it has no picture, none once the picture shows. A picture
// that fails to load (or cannot be read) leaves the bordered frame, which says
// in words that the picture could not be loaded. Main thread; the load runs on
// the loader's thread.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"

namespace svc {

class SocialImageView : public uikit::ImageView
{
public:
    explicit SocialImageView(uikit::Rect frame = uikit::Rect());
    ~SocialImageView() override;

    // Starts loading the address; a later call replaces an earlier load.
    void setImageURL(const std::string& url);
    bool isLoading() const { return m_loading; }
    // The last load ended without a picture.
    bool hasFailed() const { return m_failed; }
    const uikit::Label& failureLabel() const { return m_failureLabel; }

private:
    void loaded(uint64_t load, bool ok, const std::string& bytes);
    void showFailure(bool failed);

    bool m_loading = false;
    bool m_failed = false;
    uikit::Label m_failureLabel;
    uint64_t m_load = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
