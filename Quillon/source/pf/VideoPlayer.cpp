#include "Quillon/source/pf/VideoPlayer.h"

#include <memory>

#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Quillon/source/pf/QLVideoPlayerDelegate.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/VideoPlayerImplBase.h"

namespace pf {

class VideoPlayer::VideoPlayerImpl : public VideoPlayerImplBase
{
public:
    explicit VideoPlayerImpl(VideoPlayer* owner) : VideoPlayerImplBase(owner) {}
    ~VideoPlayerImpl() override { close(); }

    bool playVideo(const std::string& url, bool controls, float startPosition) override
    {
        mediaplayer::MusicPlayer::Pause();
        announceLoad();
        if (!m_controller)
        {
            makeController();
            for (const ExtraButtonInfo& button : m_extraButtons)
                m_controller->addExtraButtonWithIdentifier(button.identifier, button.image, button.position);
            for (const ExtraLayerInfo& layer : m_extraLayers)
                m_controller->addExtraLayer(layer.image, layer.text, layer.position, layer.seconds);
        }
        m_controller->firstAttempt();
        m_controller->playMovieAtURL(url, this, controls, startPosition);
        return true;
    }

    void show() override
    {
        if (!m_controller)
            makeController();
        m_controller->showThePlayer();
    }

    void hide() override
    {
        if (m_controller)
            m_controller->hideThePlayer();
    }

    void close() override
    {
        if (!m_controller)
            return;
        // The controller may be the caller (a finish it reports): it goes after that call.
        std::shared_ptr<QLVideoPlayerDelegate> closing(m_controller.release());
        closing->hideThePlayer();
        closing->closePlayer();
        closing->underView().RemoveFromSuperview();
        lang::event::post(lang::event::processEvent, std::function<void()>([closing]() {}));
    }

    void pause() override
    {
        if (m_controller)
            m_controller->pause();
    }

    void resume() override
    {
        if (m_controller)
            m_controller->resume();
    }

    bool isPaused() override { return m_controller && m_controller->isPaused(); }

    QLVideoPlayerDelegate* controller() const { return m_controller.get(); }

private:
    void makeController() { m_controller.reset(new QLVideoPlayerDelegate(this)); }

    std::unique_ptr<QLVideoPlayerDelegate> m_controller;
};

VideoPlayer::VideoPlayer() : m_impl(new VideoPlayerImpl(this)) {}
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::addListener(VideoPlayerListener* listener)
{
    m_impl->addListener(listener);
}

void VideoPlayer::removeListener(VideoPlayerListener* listener)
{
    m_impl->removeListener(listener);
}

void VideoPlayer::setVideo(const std::string& url, float startPosition)
{
    m_impl->setVideo(url, startPosition);
}

void VideoPlayer::setPlayList(const std::vector<VideoPlayerPlayListItem>& playList)
{
    m_impl->setPlayList(playList);
}

void VideoPlayer::setLooping(bool looping)
{
    m_impl->setLooping(looping);
}

void VideoPlayer::play()
{
    m_impl->play();
}

void VideoPlayer::show()
{
    m_impl->show();
}

void VideoPlayer::hide()
{
    m_impl->hide();
}

void VideoPlayer::close()
{
    m_impl->close();
}

void VideoPlayer::pause()
{
    m_impl->pause();
}

void VideoPlayer::resume()
{
    m_impl->resume();
}

bool VideoPlayer::isPaused()
{
    return m_impl->isPaused();
}

void VideoPlayer::setCloseButtonImages(const std::string& normal, const std::string& pressed)
{
    m_impl->setCloseButtonImages(normal, pressed);
}

bool VideoPlayer::addExtraButton(const std::string& identifier, const std::string& image, int32_t position)
{
    return m_impl->addExtraButton(identifier, image, position);
}

void VideoPlayer::addExtraLayer(const std::string& image, int32_t position, const std::string& text,
                                const std::string& secondaryText, float seconds, float secondaryValue)
{
    m_impl->addExtraLayer(image, position, text, secondaryText, seconds, secondaryValue);
}

void VideoPlayer::setCuePoints(const std::vector<VideoPlayerListener::CuePoint>& cuePoints)
{
    m_impl->setCuePoints(cuePoints);
}

void VideoPlayer::clearCuePoints()
{
    m_impl->clearCuePoints();
}

QLVideoPlayerDelegate* VideoPlayer::getController() const
{
    return m_impl->controller();
}

}
