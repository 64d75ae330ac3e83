#pragma once
// Forwards the video player controller's reports to the video player's
// listener, with the face first; nothing goes anywhere while no listener is set.

#include "Client/ads/ios/VTRVideoPlayerControllerDelegate.h"
#include "Client/ads/ios/VideoPlayer.h"

namespace svc {
namespace ads {

class AdsVideoPlayerDelegate : public VTRVideoPlayerControllerDelegate
{
public:
    explicit AdsVideoPlayerDelegate(VideoPlayer* iface) : m_iface(iface) {}

    void setListener(VideoPlayer::Listener* listener) { m_listener = listener; }

    void onVideoEnded(bool failed, float percentCompleted) override;
    void onCustomControlClicked(const std::string& control, float percentCompleted) override;
    void onVideoTrackEvent(const std::string& event) override;
    void onEndCardReady(bool loaded) override;
    void onEndCardClick(const std::string& url) override;
    void onEndCardTrackEvent(const std::string& type, const std::string& eventId) override;

private:
    VideoPlayer* m_iface;
    VideoPlayer::Listener* m_listener = nullptr;
};

}
}
