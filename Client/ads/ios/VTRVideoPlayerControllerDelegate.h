/*
 * Callbacks return nothing, so the controller can report to its owner but gets no answer, and the
 * protected non-virtual destructor keeps code that holds just this interface from deleting the
 * object behind it.
 */
#pragma once
// What the ad video player's controller tells its owner.

#include <string>

namespace svc {
namespace ads {

class VTRVideoPlayerControllerDelegate
{
public:
    virtual void onVideoEnded(bool failed, float percentCompleted) = 0;
    virtual void onCustomControlClicked(const std::string& control, float percentCompleted) = 0;
    virtual void onVideoTrackEvent(const std::string& event) = 0;
    virtual void onEndCardReady(bool loaded) = 0;
    virtual void onEndCardClick(const std::string& url) = 0;
    virtual void onEndCardTrackEvent(const std::string& type, const std::string& eventId) = 0;

protected:
    ~VTRVideoPlayerControllerDelegate() = default;
};

}
}
