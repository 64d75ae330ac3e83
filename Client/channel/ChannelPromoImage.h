#pragma once
// Loads one promotion image through the client's URL-loading chain (so the
// offline cache sees it) on a thread of its own, with a 10-second limit, and
// decodes it as PNG or JPEG. The result comes back through the event pump to the
// delegate; a failed, refused or undecodable load reports nothing, with a log
// line. Destroying the loader (or clearing its delegate) stops the report.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/Image.h"

namespace channel {

class ChannelPromoImage
{
public:
    // Called with the element's name and its image.
    using Loaded = std::function<void(const std::string& name, uikit::ImagePtr image)>;

    static const int TimeoutMillis = 10000;

    // Starts at once.
    ChannelPromoImage(const std::string& url, const std::string& name, const Loaded& loaded);
    ~ChannelPromoImage();
    ChannelPromoImage(const ChannelPromoImage&) = delete;
    ChannelPromoImage& operator=(const ChannelPromoImage&) = delete;

    void clearDelegate();
    const std::string& getName() const { return m_name; }

private:
    struct Target;
    std::string m_name;
    std::shared_ptr<Target> m_target;
};

}
