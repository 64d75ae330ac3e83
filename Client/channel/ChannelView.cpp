/*
 * A state machine drives one channel screen: a page is loaded into a web view, its script commands
 * open videos, and an ad may run before or during a video. setState stores the state and runs its
 * entry action, which may move on to a further state at once. Callbacks from the page, the ads and
 * the player check the state where a late or repeated call would do harm. Delayed results come
 * through process-wide events and carry a generation number, so that a view acts only on its own
 * current load or pre-roll.
 */
#include "Client/channel/ChannelView.h"

#include <atomic>
#include <cstdlib>
#include <exception>

#include "Client/channel/ChannelAnalyticsLogger.h"
#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelRequests.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ChannelViewListener.h"
#include "Client/channel/ChannelWebView.h"
#include "Client/channel/ContentParser.h"
#include "Client/channel/PageCommands.h"
#include "Client/identity/Identity.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/pf/Launcher.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

const char* const kSoundFolder = "reeldata/audio/";
// Each name serves twice: as the file name, giving "reeldata/audio/channel_swipe.mp3", and as the
// key under which the sound is later played and unloaded.
const char* const kSounds[] = {"channel_toggle_button", "channel_swipe", "reel_transition"};
const float kCloseDelay = 0.1f;
// A pre-roll that never reports its end must not keep the video from playing.
const char* const kPrerollTimeoutKey = "channel.preroll.timeout";
// Kept as text because getValue takes and returns text; enterPreroll turns it into a number.
const char* const kPrerollTimeoutDefault = "10";

lang::event::Event<void()>& closeEvent()
{
    static lang::event::Event<void()> event;
    return event;
}

// One event serves the whole process, so each listening view receives each post. The number beside
// the address tells a view whether the post answers its own latest load.
lang::event::Event<void(std::string, uint64_t)>& frontUrlEvent()
{
    static lang::event::Event<void(std::string, uint64_t)> event;
    return event;
}

lang::event::Event<void(uint64_t)>& loadFailedEvent()
{
    static lang::event::Event<void(uint64_t)> event;
    return event;
}

lang::event::Event<void(uint64_t)>& prerollTimeoutEvent()
{
    static lang::event::Event<void(uint64_t)> event;
    return event;
}

// Unique across views, so a view made at a reused address starts afresh.
uint64_t nextGeneration()
{
    static std::atomic<uint64_t> generation{0};
    return ++generation;
}

void logWarning(const std::string& text, lang::SourcePlace where = lang::SourcePlace::current())
{
    // The text goes in as an argument and not as the format, so a percent sign in it is harmless.
    lang::log::write({names::LogTag, where}, lang::log::Warning, "%s", text.c_str());
}

}

ChannelView::ChannelView(ChannelViewListener* listener, const svc::Channel::AudioActionHandler& audioActionHandler,
                         const Services& services, bool playerOption, const std::string& clientId,
                         const std::string& channelId, const std::string& groupId)
    : m_services(services),
      m_audioActionHandler(audioActionHandler),
      m_listener(listener),
      m_playerOption(playerOption),
      m_clientId(clientId),
      m_channelId(channelId),
      m_groupId(groupId)
{
    if (m_audioActionHandler)
    {
        // One try surrounds the whole loop: the first sound that throws ends the loading of the
        // rest, but the view is still constructed.
        try
        {
            for (const char* sound : kSounds)
                m_audioActionHandler(svc::Channel::Load, std::string(kSoundFolder) + sound + ".mp3", sound);
        }
        catch (const std::exception& error)
        {
            logWarning(std::string("Loading the channel sounds stopped: ") + error.what());
        }
    }
    // The handlers capture this, so the links are kept for the destructor to cut.
    m_eventLinks.push_back(lang::event::listen(closeEvent(), [this]() { onCloseRequested(); }));
    m_eventLinks.push_back(lang::event::listen(
        frontUrlEvent(), [this](std::string url, uint64_t generation) { onFrontUrlReceived(url, generation); }));
    m_eventLinks.push_back(
        lang::event::listen(loadFailedEvent(), [this](uint64_t generation) { onFrontUrlFailed(generation); }));
    m_eventLinks.push_back(
        lang::event::listen(prerollTimeoutEvent(), [this](uint64_t generation) { onPrerollTimedOut(generation); }));
}

ChannelView::~ChannelView()
{
    // Unlistening comes first, so that no event handler is left pointing at a view that is being
    // torn down.
    for (lang::Ptr<lang::event::Link>& link : m_eventLinks)
        link->unlisten();
    if (m_audioActionHandler)
    {
        for (const char* sound : kSounds)
        {
            // Here each sound has its own try, so one failure does not keep the others loaded.
            // Nothing may escape, because an exception leaving a destructor ends the process.
            try
            {
                m_audioActionHandler(svc::Channel::Unload, std::string(), sound);
            }
            catch (const std::exception&)
            {
            }
        }
    }
}

ChannelWebView* ChannelView::createWebView(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return new ChannelWebView(x, y, width, height, this);
}

ChannelAdsManager* ChannelView::createAdsManager(svc::Identity* identity)
{
    return new ChannelAdsManager(identity, this);
}

ChannelVideoPlayer* ChannelView::createVideoPlayer(const std::string& imageDirectory)
{
    return new ChannelVideoPlayer(imageDirectory, this, m_playerOption);
}

// Starts a load and returns; the outcome arrives later as an event. The first of three things
// decides it: the page's ready command, a reported failure or the timeout. It can be called again
// on a view already in use, which keeps its web view and gives the load a new generation.
void ChannelView::loadChannelView(const std::string& lastOpenedTimestamp, const std::string& channelId,
                                  const std::string& groupId, bool showBackButton)
{
    // close reports nothing back, so the state is set by the next line and not by a player
    // callback.
    if ((m_state == Preroll || m_state == PlayingVideo) && m_videoPlayer)
        m_videoPlayer->close();
    setState(LoadingPage);
    m_channelId = channelId;
    m_groupId = groupId;
    m_lastOpenedTimestamp = lastOpenedTimestamp;
    m_backButtonShown = showBackButton;

    const ChannelConfig& config = *m_services.config;
    // Both conditions are needed: a GVC or Ruffle group that is not enabled gets the ordinary
    // placements.
    const bool gaming = (groupId == config.getGvcGroupId() || groupId == config.getRuffleGroupId()) &&
                        config.isGroupEnabled(groupId);
    m_prerollPlacement = gaming ? "ChannelGamingPreroll" : "ChannelInterstitial";
    m_midrollPlacement = gaming ? "ChannelGamingMidroll" : "ChannelMidroll";

    const ChannelConfig::Params params = config.getParams();
    if (!m_webView)
        m_webView = createWebView(params.x, params.y, params.width, params.height);

    // Makes earlier loads stale. If load 7 is followed by load 8, the address, failure and timeout
    // of 7 still arrive but no longer match.
    const uint64_t generation = nextGeneration();
    m_loadGeneration = generation;
    // The callbacks capture only the number, not this, so they may run after the view is gone.
    // Without a request service the failure is posted too, so the listener hears of it after this
    // method has returned in both cases.
    if (m_services.requests)
        m_services.requests->getChannelFrontUrl(
            groupId, [generation](const std::string& url) { lang::event::post(frontUrlEvent(), url, generation); },
            [generation]() { lang::event::post(loadFailedEvent(), generation); });
    else
        lang::event::post(loadFailedEvent(), generation);
    // The timeout is not cancelled when the page gets ready; it arrives anyway and is ignored
    // because the state is no longer LoadingPage.
    lang::event::postDelay(static_cast<float>(params.loadTimeout), loadFailedEvent(), generation);
}

void ChannelView::onFrontUrlReceived(const std::string& url, uint64_t generation)
{
    // The address is used only while this same load is still waiting; one that comes after the
    // timeout is dropped.
    if (m_state != LoadingPage || generation != m_loadGeneration || !m_webView)
        return;
    m_webView->loadUrl(url);
}

void ChannelView::onFrontUrlFailed(uint64_t generation)
{
    if (m_state != LoadingPage || generation != m_loadGeneration)
        return;
    failLoad();
}

void ChannelView::failLoad()
{
    // LoadFailed's entry action reports the failure.
    setState(LoadFailed);
}

void ChannelView::onPageLoaded(bool ok, const std::string&)
{
    // Page loads reported after the first stage, such as those during ChannelShown, change
    // nothing. A successful load does not change the state either: that waits for the page's ready
    // command.
    if (m_state != LoadingPage)
        return;
    // A page whose scripts cannot run never sends ready: the failure shows now, not at the timeout.
    if (ok && m_webView && !m_webView->runsPageScripts())
    {
        lang::log::write(names::LogTag, lang::log::Info, "%s",
                         "The channel page needs its scripts, which do not run here");
        ok = false;
    }
    if (!ok)
        failLoad();
}

int32_t ChannelView::shouldLoadUrl(const std::string&)
{
    return m_state == ChannelShown ? 0 : 1;
}

// The state is stored before its entry action runs, because that action may call setState again.
// After setState(PageReady) the view is normally in ChannelShown, or in LoadFailed when the token
// could not be had, so callers must not assume that the state they set still holds.
void ChannelView::setState(State state)
{
    m_state = state;
    switch (state)
    {
    case PageReady: enterPageReady(); break;
    case ChannelShown: enterChannelShown(); break;
    case Preroll: enterPreroll(); break;
    case PlayingVideo:
        // A newly opened video starts at the beginning. The return from a mid-roll does not pass
        // through here and so keeps its position.
        m_resumePosition = 0.0f;
        playVideo();
        break;
    case LoadFailed:
        if (m_listener)
            m_listener->onChannelViewLoaded(false);
        break;
    case Credits:
        if (m_webView)
            m_webView->hide();
        break;
    case Initial:
    case LoadingPage:
    case ViewClosed: break;
    }
}

// Passes through to ChannelShown in one go: show the view, fetch the token, hand the page its
// data, open a channel or the group's default view, then report success. A token failure leaves
// before the page has been given anything.
void ChannelView::enterPageReady()
{
    if (!m_webView)
        return;
    m_webView->show();
    std::string token;
    try
    {
        // A missing identity is no failure: the page is initialized with an empty token. Only an
        // exception fails the load.
        if (m_services.identity)
            token = m_services.identity->getAccessToken();
    }
    catch (const std::exception& error)
    {
        logWarning(std::string("No access token: ") + error.what());
        // The nested setState has already told the listener, so returning at once keeps it from
        // also hearing of a success.
        setState(LoadFailed);
        return;
    }
    m_webView->onInitialized(m_services.config, m_services.model, m_lastOpenedTimestamp, token, m_clientId,
                             m_groupId);
    if (!m_channelId.empty())
        m_webView->openChannel(m_channelId, m_groupId);
    else
        m_webView->openDefaultView(m_groupId);
    if (m_backButtonShown)
        m_webView->showBackButton();
    // The timestamp serves one page start; the next load brings its own.
    m_lastOpenedTimestamp.clear();
    if (m_listener)
        m_listener->onChannelViewLoaded(true);
    runAudio(svc::Channel::Play, std::string(), "reel_transition");
    // Comes last because it runs the next entry action immediately; anything placed after it would
    // run with the channel already shown.
    setState(ChannelShown);
}

// Runs on the first showing and again after each closed player or finished playlist. The ads
// manager is created only the first time, so later entries just show the page.
void ChannelView::enterChannelShown()
{
    if (!m_webView)
    {
        // Set directly, since ViewClosed has no entry action and the listener is told here.
        m_state = ViewClosed;
        if (m_listener)
            m_listener->onChannelViewClosed();
        return;
    }
    m_webView->showPage();
    if (m_adsManager)
        return;
    m_adsManager = createAdsManager(m_services.identity);
    m_adsManager->createAd(m_prerollPlacement);
    m_adsManager->createAd(m_midrollPlacement);
    // Needs the ads manager, without which setCurrentChannel returns early and does not remember
    // the channel.
    setCurrentChannel("featured");
}

// Either an ad is now showing and the state stays Preroll until onAdFinished or the timeout, or
// the video starts at once through a nested change to PlayingVideo. A missing ad therefore does
// not hold up the video.
void ChannelView::enterPreroll()
{
    if (m_webView)
        m_webView->dim();
    if (!m_adsManager)
        return playDirectly();
    if (!m_adsManager->show(m_prerollPlacement))
    {
        m_adsManager->refresh(m_prerollPlacement);
        return playDirectly();
    }
    m_adsManager->setAdParameters(m_prerollPlacement, {{"group", m_groupId},
                                                       {"channel", m_currentVideo.category},
                                                       {"videoId", m_currentVideo.id},
                                                       {"videoName", m_currentVideo.title}});
    // The first pre-roll only sets the flag; later ones advance the countdown, as do the videos
    // that openVideo plays without an ad while the countdown is not zero.
    if (m_prerollShown)
        m_services.model->advanceAdCountdown();
    else
        m_prerollShown = true;
    const uint64_t generation = nextGeneration();
    m_prerollGeneration = generation;
    // atof gives 0 for text without a number. "2.5" waits 2.5, while "abc", "0" and "-1" all fall
    // back to 10.
    const float timeout = static_cast<float>(
        std::atof(m_services.config->getValue(kPrerollTimeoutKey, kPrerollTimeoutDefault).c_str()));
    lang::event::postDelay(timeout > 0.0f ? timeout : 10.0f, prerollTimeoutEvent(), generation);
}

void ChannelView::onPrerollTimedOut(uint64_t generation)
{
    // Ignores the timeout of a pre-roll that has already ended, and that of an earlier one while a
    // newer pre-roll is showing.
    if (m_state != Preroll || generation != m_prerollGeneration)
        return;
    logWarning("The pre-roll did not finish in time; the video plays");
    if (m_adsManager)
        m_adsManager->refresh(m_prerollPlacement);
    playDirectly();
}

void ChannelView::playDirectly()
{
    setState(PlayingVideo);
}

// Decides between a pre-roll and direct play. With no watched video in the group, or no pre-roll
// shown yet, the watched amount decides: below the configured amount the video plays and the skip
// is logged as "FirstTimeUse", otherwise a pre-roll comes. After that the model's countdown
// decides, and a pre-roll is due when it is 0.
void ChannelView::openVideo(const VideoInfo& video)
{
    // A video lacking its id or address is ignored and the state stays as it was.
    if (video.id.empty() || video.contentUrl.empty())
        return;
    // Works on a copy, as the device query and later the quartile cue points are added to it.
    m_currentVideo = video;
    m_currentVideo.started = false;
    appendQuery(m_currentVideo, m_services.config->getDeviceQuery());

    ChannelModel& model = *m_services.model;
    const bool watchedAny = model.hasWatchedVideos(m_groupId);
    if (!watchedAny)
        m_prerollShown = false;
    if (watchedAny && m_prerollShown)
    {
        // The countdown is asked before noAds, so "VideoNoAds" is logged only when an ad was
        // really due. That branch leaves the countdown alone, and the pre-roll stays due for the
        // next video.
        if (model.getAdCountdown() != 0)
        {
            playDirectly();
            model.advanceAdCountdown();
        }
        else if (m_currentVideo.noAds)
        {
            m_services.analytics->logVideoAdSkipped(m_groupId, m_currentVideo.category, m_currentVideo.title,
                                                    "VideoNoAds");
            playDirectly();
        }
        else
        {
            setState(Preroll);
        }
        return;
    }
    if (model.hasWatchedAtLeast(m_services.config->getFirstTimeAdSkipVideoAmount(), m_groupId))
    {
        setState(Preroll);
        return;
    }
    m_services.analytics->logVideoAdSkipped(m_groupId, m_currentVideo.category, m_currentVideo.title,
                                            "FirstTimeUse");
    playDirectly();
}

void ChannelView::playSingleVideo(const VideoInfo& video)
{
    if (m_videoPlayer)
        m_videoPlayer->close();
    openVideo(video);
}

std::string ChannelView::ageRatingImage(const std::string& ageRating)
{
    if (ageRating == "FI_S")
        return "/age_rate_s.png";
    if (ageRating == "FI_7")
        return "/age_rate_7.png";
    if (ageRating == "FI_12")
        return "/age_rate_12.png";
    if (ageRating == "FI_16")
        return "/age_rate_16.png";
    if (ageRating == "FI_18")
        return "/age_rate_18.png";
    return "/age_rate";
}

void ChannelView::playVideo()
{
    if (m_currentVideo.contentUrl.empty())
        return;
    const ChannelConfig& config = *m_services.config;
    const std::string imageDirectory = config.getParams().imageDirectory;
    if (!m_videoPlayer)
        m_videoPlayer = createVideoPlayer(imageDirectory);
    m_videoPlayer->setVideo(m_currentVideo.contentUrl, m_resumePosition);
    // The share button needs a shareable video and at least one enabled network. The result of
    // adding it is ignored, since a reused player may already have a button under that name.
    const bool anyNetwork = config.showFacebook() || config.showTwitter() || config.showWeibo() || config.showOther();
    if (m_currentVideo.shareable && anyNetwork)
        m_videoPlayer->addExtraButton("share", imageDirectory + "/share_vid_player.png", 1);
    if (config.isVideoAgeRatingEnabled())
        m_videoPlayer->addExtraLayer(ageRatingImage(m_currentVideo.ageRating), 3, 3.0f);
    m_videoPlayer->clearCuePoints();
    // Must come before setCuePoints, which hands over the video's own cue points and the quartiles
    // as one list.
    addQuartileCuePoints();
    m_videoPlayer->setCuePoints(m_currentVideo.cuePoints);
    m_videoPlayer->start();
    m_videoPlayer->show();
}

void ChannelView::addQuartileCuePoints()
{
    // The length is in milliseconds and cue times are in seconds, so each factor is the fraction
    // divided by 1000. A length of 60000 gives cue points at 15, 30 and 45. An unknown length of 0
    // or less gives none.
    const int32_t length = m_currentVideo.length;
    if (length < 1)
        return;
    const struct
    {
        const char* name;
        double factor;
    } quartiles[] = {{"Q25", 0.00025}, {"Q50", 0.0005}, {"Q75", 0.00075}};
    for (const auto& quartile : quartiles)
    {
        CuePointInfo cuePoint;
        cuePoint.name = quartile.name;
        cuePoint.type = "quartile";
        cuePoint.time = static_cast<float>(length * quartile.factor);
        // These do not pile up: openVideo replaces the whole video, and the restart after a
        // mid-roll does not come through playVideo.
        m_currentVideo.cuePoints.push_back(cuePoint);
    }
}

bool ChannelView::setCurrentChannel(const std::string& channel)
{
    // Naming the current channel again changes nothing, which spares a refresh of the pre-roll.
    if (!m_adsManager || channel == m_currentChannel)
        return false;
    m_currentChannel = channel;
    const ChannelAdsManager::Parameters targeting{{"group", m_groupId}, {"channel", channel}};
    m_adsManager->setTargetingParameters(m_prerollPlacement, targeting);
    m_adsManager->setTargetingParameters(m_midrollPlacement, targeting);
    // Only the pre-roll is refreshed here; the mid-roll follows in onVideoStarted, once a video
    // with cue points runs.
    m_adsManager->refresh(m_prerollPlacement);
    return true;
}

void ChannelView::setActivated(bool active)
{
    if (m_webView)
        m_webView->onActivated(active);
}

void ChannelView::showBackButton()
{
    if (m_webView)
        m_webView->showBackButton();
}

void ChannelView::reloadData()
{
    if (m_webView)
        m_webView->reloadData();
}

void ChannelView::onBackKeyUp()
{
    // A playing video is left as its close button leaves it.
    if (m_videoPlayer && m_state == PlayingVideo)
    {
        // close does not report back, so the step that the close button would trigger is made by
        // hand.
        m_videoPlayer->close();
        onPlayerClosed();
        return;
    }
    if (m_webView && m_state == ChannelShown)
        m_webView->onBackKeyUp();
}

void ChannelView::onAdFinished(const std::string& placement)
{
    // The state check drops an end that arrives after the timeout has already started the video;
    // without it the video would start a second time.
    if (placement == m_prerollPlacement && m_state == Preroll)
    {
        m_adsManager->refresh(m_prerollPlacement);
        playDirectly();
    }
    else if (placement == m_midrollPlacement && m_state == PlayingVideo && m_videoPlayer)
    {
        // Continues the same video where the mid-roll cut in: a cue point at 30 seconds resumes at
        // 30. The state was PlayingVideo throughout, so no entry action resets the position.
        m_videoPlayer->setVideo(m_currentVideo.contentUrl, m_resumePosition);
        m_videoPlayer->start();
        m_videoPlayer->show();
    }
}

void ChannelView::onVideoStarting()
{
    if (m_videoPlayer && m_listener)
        m_listener->onVideoStarting(m_currentVideo);
}

void ChannelView::onVideoStarted()
{
    // The started flag limits the report to one per playback. It stays set across a mid-roll,
    // because closing the player for the ad does not call onVideoEnded.
    if (!m_videoPlayer || m_state != PlayingVideo || m_currentVideo.started)
        return;
    m_currentVideo.started = true;
    if (m_webView)
        m_webView->showPage();
    if (!m_currentVideo.id.empty() && m_listener)
        m_listener->onVideoStarted(m_currentVideo);
    // The quartiles count as cue points too, so a video of known length refreshes the mid-roll
    // even without cue points of its own.
    if (!m_currentVideo.cuePoints.empty() && m_adsManager)
        m_adsManager->refresh(m_midrollPlacement);
}

void ChannelView::onVideoEnded(int32_t reason, float position, float duration)
{
    // Reset before the early return, so that a further start is reported again.
    m_currentVideo.started = false;
    if (m_currentVideo.id.empty())
        return;
    // Of the listed reasons, 4 and 6 are failures; 0 (ended) and 2 (the user left) are not.
    const bool failed = reason >= 3 && reason <= 6;
    bool dailyView = false;
    // Only a video that was really seen counts as watched.
    if (reason == 0 || reason == 2)
        m_services.model->setVideoWatched(m_groupId, m_currentVideo.id, dailyView);
    if (m_webView)
    {
        if (failed)
            m_webView->onVideoPlayerError(static_cast<uint32_t>(reason));
        else
            m_webView->onVideoWatched(m_currentVideo.id, reason == 0 ? 1u : 0u);
    }
    if (m_listener)
        m_listener->onVideoEnded(m_currentVideo, failed, position, duration, dailyView);
}

void ChannelView::onPlayerClosed()
{
    setState(ChannelShown);
}

void ChannelView::onPlaylistFinished()
{
    setState(ChannelShown);
}

void ChannelView::onShareButtonPressed()
{
    if (m_listener)
        m_listener->onShareVideo(m_currentVideo);
    if (!m_videoPlayer)
        return;
    // Remembers whose pause it is: resumeAfterSharing continues only a video that was paused here.
    if (m_videoPlayer->isPaused())
        m_pausedBeforeSharing = true;
    else
        m_videoPlayer->pause();
}

void ChannelView::resumeAfterSharing()
{
    if (!m_videoPlayer || m_state != PlayingVideo)
        return;
    // A video the user had paused before sharing stays paused.
    if (!m_pausedBeforeSharing)
        m_videoPlayer->resume();
    m_pausedBeforeSharing = false;
}

// Cue points carry their purpose in the type; an unknown type is ignored.
void ChannelView::onCuePointReached(const CuePointInfo& cuePoint)
{
    if (cuePoint.type == "quartile")
    {
        if (m_listener)
            m_listener->onVideoQuartile(m_currentVideo, cuePoint.name);
    }
    else if (cuePoint.type == "promotion")
    {
        if (cuePoint.name != "mainView" && m_listener)
            m_listener->onPromotion(cuePoint.name, m_currentVideo.promotions, m_currentVideo.id,
                                    m_currentVideo.marketingName, m_currentVideo.groupId);
    }
    else if (cuePoint.type == "midroll")
    {
        // The ad is tried first, and the player is closed only if it shows; otherwise the video
        // runs on undisturbed. The state remains PlayingVideo, by which onAdFinished recognizes
        // that it has to resume.
        if (m_adsManager && m_adsManager->show(m_midrollPlacement) && m_videoPlayer)
        {
            m_videoPlayer->close();
            m_resumePosition = cuePoint.time;
        }
    }
}

void ChannelView::onCloseRequested()
{
    // With this state, load and pre-roll events still under way fail their state checks and do
    // nothing.
    m_state = ViewClosed;
    if (m_listener)
        m_listener->onChannelViewClosed();
}

void ChannelView::runAudio(svc::Channel::AudioAction action, const std::string& path, const std::string& name)
{
    if (!m_audioActionHandler)
        return;
    // A failing sound handler is only logged, so it cannot break off a step such as the change to
    // ChannelShown.
    try
    {
        m_audioActionHandler(action, path, name);
    }
    catch (const std::exception& error)
    {
        logWarning(std::string("The sound handler failed: ") + error.what());
    }
}

void ChannelView::launchUrl(const std::string& url)
{
    // The address comes from the page, so it is checked before it reaches the system's launcher.
    // The log line leaves the address out.
    if (!isOpenableUrl(url, false))
    {
        logWarning("The page asked to open an address that is not https; refused");
        return;
    }
    lang::Ptr<pf::Launcher> launcher(new pf::Launcher());
    launcher->openURL(url);
}

// The message is classified first and then parsed by the function for its command. Commands that
// open a video are limited to ChannelShown, while sharing, logging and sounds work in any state.
void ChannelView::onJavaScriptCall(const std::string& message)
{
    const PageCommand command = recognizePageCommand(message);
    switch (command)
    {
    case PageCommand::None: logWarning("Unknown page command"); break;
    case PageCommand::Ready:
        // A repeated ready, or one that comes after the load has failed, is ignored.
        if (m_state == LoadingPage)
            setState(PageReady);
        break;
    case PageCommand::PlaySound: {
        const std::string name = parsePlaySoundCommand(message);
        if (!name.empty())
            runAudio(svc::Channel::Play, std::string(), name);
        break;
    }
    case PageCommand::SetViewData: {
        util::JSON data;
        if (parseSetViewDataCommand(message, data) && m_listener)
            m_listener->onChannelViewData(data);
        break;
    }
    case PageCommand::OpenVideoQuery:
        // A second open command during a pre-roll or a playing video is dropped, so it cannot
        // replace the current video.
        if (m_state == ChannelShown)
        {
            // The video service has always had the device query twice from this form: once with
            // the page's query and once more from openVideo, as every video gets it.
            VideoInfo video = parseOpenVideoQueryCommand(message);
            appendQuery(video, m_services.config->getDeviceQuery());
            openVideo(video);
        }
        break;
    case PageCommand::LogEvent: {
        std::string name;
        ChannelViewListener::Parameters params;
        parseLogEventCommand(message, name, params);
        if (!name.empty() && m_listener)
            m_listener->logEvent(name, params);
        break;
    }
    case PageCommand::LogDebug: parseLogDebugCommand(message); break;
    // Closing is put off to a later event, so the listener is told outside the page's own call.
    case PageCommand::Close: lang::event::postDelay(kCloseDelay, closeEvent()); break;
    case PageCommand::AllVideosWatched:
        if (m_listener)
            m_listener->onAllVideosViewed();
        break;
    case PageCommand::AllEpisodesWatched:
        if (m_listener)
            m_listener->onAllEpisodesViewed();
        break;
    case PageCommand::SetCurrentChannel: {
        const std::string channel = lastPathElement(parseSetCurrentChannelCommand(message));
        // The listener hears each change, even an empty name or "channels", but those two do not
        // alter the ad targeting.
        if (m_listener)
            m_listener->onTargetChannelChanged(channel);
        if (!channel.empty() && channel != "channels")
            setCurrentChannel(channel);
        break;
    }
    case PageCommand::OpenVideo:
        if (m_state == ChannelShown)
        {
            const ChannelConfig& config = *m_services.config;
            openVideo(parseOpenVideoCommand(m_groupId, message, config.isPromoIosEnabled(),
                                            config.isPromoAndroidEnabled(), config.getPromoRefWidth(),
                                            config.getPromoRefHeight()));
        }
        break;
    case PageCommand::Share:
        if (m_listener)
            m_listener->onShareVideo(parseShareCommand(m_groupId, message));
        break;
    case PageCommand::LaunchUrl: launchUrl(parseLaunchUrlCommand(message)); break;
    case PageCommand::ShowCredits:
        // The page is hidden by the entry action before the listener is asked to show the credits.
        setState(Credits);
        if (m_listener)
            m_listener->onShowCredits();
        break;
    }
}

}
