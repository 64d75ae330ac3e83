#pragma once
// The ad video player as the video ad view drives it: a thin face over its
// controller (VTRVideoPlayerController), whose reports reach the listener
// with the face first, and the VAST document parser. Main thread, except
// parseVast, which any thread may call.

#include <map>
#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace svc {
namespace ads {

class VTRVideoPlayerController;

class VideoPlayer : public lang::Object
{
public:
    class Listener
    {
    public:
        virtual void onVideoEnded(VideoPlayer* player, bool failed, float percentCompleted) = 0;
        virtual void onVideoTrackEvent(VideoPlayer* player, const std::string& name) = 0;
        virtual void onCustomControlClicked(VideoPlayer* player, const std::string& control, float percentCompleted) = 0;
        virtual void onEndCardReady(VideoPlayer* player, bool loaded) = 0;
        virtual void onEndCardClick(VideoPlayer* player, const std::string& url) = 0;
        virtual void onEndCardTrackEvent(VideoPlayer* player, const std::string& type, const std::string& id) = 0;

    protected:
        ~Listener() = default;
    };
    class Impl;

    // Documents larger than this are not read.
    static const size_t MaxVastBytes = 1024 * 1024;

    VideoPlayer();
    ~VideoPlayer() override;

    void setListener(Listener* listener);
    // False when refused.
    bool load(const std::string& pathOrUrl);
    void loadEndCard(const std::string& content, const std::string& standard);
    void show();
    void hide();
    void setMode(int mode, const std::string& properties);
    std::multimap<std::string, std::string> parseVast(const std::string& xml);
    static bool isSupported();

    VTRVideoPlayerController& controller();

private:
    lang::Ptr<Impl> m_impl;
};

}
}
