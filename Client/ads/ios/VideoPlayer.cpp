#include "Client/ads/ios/VideoPlayer.h"

#include <memory>

#include "Client/ads/ios/AdsVideoPlayerDelegate.h"
#include "Client/ads/ios/VTRVastParser.h"
#include "Client/ads/ios/VTRVideoPlayerController.h"
#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

class VideoPlayer::Impl : public lang::Object
{
public:
    explicit Impl(VideoPlayer* iface)
        : bridge(std::make_unique<AdsVideoPlayerDelegate>(iface)),
          controller(std::make_unique<VTRVideoPlayerController>(bridge.get()))
    {
    }
    ~Impl() override
    {
        controller->resetDelegate();
        controller.reset();
        bridge.reset();
    }

    static std::multimap<std::string, std::string> parseVast(const std::string& xml)
    {
        if (xml.size() > MaxVastBytes)
        {
            lang::log::write("Ads/VideoPlayer", lang::log::Error, "VAST document of %zu bytes is larger than %zu",
                             xml.size(), MaxVastBytes);
            return {};
        }
        VTRVastParser parser(xml);
        return parser.parse();
    }

    std::unique_ptr<AdsVideoPlayerDelegate> bridge;
    std::unique_ptr<VTRVideoPlayerController> controller;
};

VideoPlayer::VideoPlayer() : m_impl(new Impl(this)) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setListener(Listener* listener)
{
    m_impl->bridge->setListener(listener);
}

bool VideoPlayer::load(const std::string& pathOrUrl)
{
    return m_impl->controller->load(pathOrUrl);
}

void VideoPlayer::loadEndCard(const std::string& content, const std::string& standard)
{
    m_impl->controller->loadEndCard(content, standard);
}

void VideoPlayer::show()
{
    m_impl->controller->present();
}

void VideoPlayer::hide()
{
    m_impl->controller->dismiss();
}

void VideoPlayer::setMode(int mode, const std::string& properties)
{
    m_impl->controller->setMode(mode, properties);
}

std::multimap<std::string, std::string> VideoPlayer::parseVast(const std::string& xml)
{
    return Impl::parseVast(xml);
}

bool VideoPlayer::isSupported()
{
    return true;
}

VTRVideoPlayerController& VideoPlayer::controller()
{
    return *m_impl->controller;
}

}
}
