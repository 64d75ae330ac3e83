// The core's start-up, configuration, states and activation.

#include "Client/channel/ChannelCore.h"

#include <exception>
#include <functional>

#include "Client/channel/CachedURLProtocol.h"
#include "Client/channel/ChannelAnalyticsLogger.h"
#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelDeepLinkHandler.h"
#include "Client/channel/ChannelListener.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelPromoView.h"
#include "Client/channel/ChannelRequests.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ChannelView.h"
#include "Client/core/Configuration.h"
#include "Client/core/Exception.h"
#include "Client/identity/Identity.h"
#include "Client/social/SocialDirector.h"
#include "Client/social/SocialSharingView.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/pf/DeviceInfo.h"

namespace channel {

namespace {

// Builds the core and tears it down, loads the session configuration on a worker thread and
// carries out the state changes of the channel view. The constructor runs initialize, which
// creates the helpers in the order they depend on each other and asks for the first group content.
// An opening passes through fetchServicesConfiguration, which continues at once or comes back
// through the event pump; onServicesConfigurationFetched then chooses between a single video, a
// pending link and the page. Closing posts a delayed event, and releaseChannelView drops the view
// if the state is still Closing by then.
const int64_t kGroupContentMaxAge = 86400;  // seconds
const float kReleaseDelay = 1.0f / 60.0f;

// Process-wide: a closing view is dropped one frame after its core said so.
lang::event::Event<void()>& releaseEvent()
{
    // Built on first use, so it exists before a core listens to it. It is shared: one core's post
    // wakes every listening core, and the state check in releaseChannelView keeps the others from
    // dropping their views.
    static lang::event::Event<void()> event;
    return event;
}

// What the offline cache keys its files by besides the URL.
std::string accountOf(svc::Identity* identity)
{
    try
    {
        return identity->getPublicAccountId();
    }
    catch (const std::exception&)
    {
        // An identity that throws gives an empty account, so a failing lookup does not stop the
        // core from being built.
        return std::string();
    }
}

// Runs on the pumping thread while the core lives.
void postWhileAlive(const std::weak_ptr<int>& alive, const std::function<void()>& work)
{
    // The token is tested when the event runs, not when it is posted, so a core deleted in between
    // is noticed. Testing it does not keep the core alive: the core has to be deleted on the
    // pumping thread too.
    lang::event::post(lang::event::processEvent, std::function<void()>([alive, work]() {
                          if (alive.lock())
                              work();
                      }));
}

}

time_t ChannelCore::now()
{
    // Integer division drops the fraction: 1999 ms gives 1 s.
    return static_cast<time_t>(lang::getWallClockMillis() / 1000);
}

ChannelCore::ChannelCore(ChannelListener* listener, svc::Identity* identity, const std::string& clientId)
    : m_configurationLoaded(std::make_shared<std::atomic<bool>>(false)),
      m_clientId(clientId),
      m_alive(std::make_shared<int>(0))
{
    // A constructor that throws gets no destructor call. Testing before initialize means no link
    // to the release event is left behind.
    if (identity == nullptr)
        throw svc::Exception("ChannelCore: Identity is null.");
    initialize(listener, identity);
}

ChannelCore::~ChannelCore()
{
    // Revoked first: nothing queued for this core runs after this.
    m_alive.reset();
    // Needs the listener and the model, so it comes before the teardown, and the listener must
    // still be valid when the core is deleted.
    saveState();
    // The release event outlives the core and its callback captures this, so the links have to be
    // cut here.
    for (lang::Ptr<lang::event::Link>& link : m_links)
        link->unlisten();
    m_links.clear();
    m_sharingView.reset();
    m_promoView.reset();
    // The view was given bare pointers to the core's helpers and goes before they do.
    m_view = nullptr;
    // m_config is declared ahead of m_configuration and would otherwise be destroyed after the
    // object it was given a pointer to.
    m_config.reset();
}

void ChannelCore::initialize(ChannelListener* listener, svc::Identity* identity)
{
    m_identity = identity;
    m_configuration = std::make_shared<svc::Configuration>(identity->getIdentityBase());
    m_config.reset(new ChannelConfig(m_configuration.get()));
    m_configurationLoaded->store(false);
    m_state = Idle;
    m_active = true;
    m_contentUpdateInFlight = false;
    m_view = nullptr;
    m_listener = listener;
    m_channelId.clear();
    m_videoId.clear();
    m_pendingVideoId.clear();
    m_showBackButton = false;
    m_videoPlaying = false;

    if (isSystemVersionBelow6(pf::DeviceInfo().getOSVersion()))
        setCachedURLProtocolEnabled(true, accountOf(identity));

    m_analytics = new ChannelAnalyticsLogger();
    std::string saved;
    // Without a listener the model starts from an empty string.
    if (m_listener)
        saved = m_listener->loadState();
    m_model = new ChannelModel(saved);
    // The link handler takes the model's pointer and the requests take the config's, so both must
    // exist by now.
    m_deepLinkHandler = new ChannelDeepLinkHandler(m_model.get());
    m_requests = new ChannelRequests(m_config.get(), identity->getIdentityBase());
    m_links.push_back(lang::event::listen(releaseEvent(), [this]() { releaseChannelView(); }));
    requestGroupContent(m_config->getDefaultGroupId());
}

void ChannelCore::requestGroupContent(const std::string& storeAs)
{
    // storeAs names the model entry that receives the answer; the request itself asks for the
    // default group. A failed request changes nothing, so the stored document and its timestamp
    // stay as they were.
    m_requests->getGroupContent(
        m_config->getDefaultGroupId(),
        [this, storeAs](const std::string& body) { onGroupContentReceived(storeAs, body); }, []() {});
}

void ChannelCore::onGroupContentReceived(const std::string& groupId, const std::string& body)
{
    m_model->setContentDocument(groupId, body, formatTimestamp(now()));
}

void ChannelCore::fetchServicesConfiguration(const std::string& locale, int32_t width, int32_t height,
                                             const std::string& opening, const std::string& entryPoint,
                                             bool playerOption)
{
    if (m_configurationLoaded->load())
    {
        // Once loaded, the configuration is reused by later openings of this core. This path runs
        // inside the caller's call, so the listener may hear of a failure before open returns.
        onServicesConfigurationFetched(locale, width, height, opening, entryPoint, playerOption);
        return;
    }
    const std::shared_ptr<svc::Configuration> configuration = m_configuration;
    const std::shared_ptr<std::atomic<bool>> loaded = m_configurationLoaded;
    const std::weak_ptr<int> alive = m_alive;
    ChannelCore* core = this;
    // Everything is captured by value because the caller's strings are gone when the thread runs.
    // The bare core pointer is used nowhere but in work posted through postWhileAlive.
    auto fetch = [configuration, loaded, alive, core, locale, width, height, opening, entryPoint, playerOption]() {
        try
        {
            configuration->fetchConfiguration();
            loaded->store(true);
            postWhileAlive(alive, [core, locale, width, height, opening, entryPoint, playerOption]() {
                core->onServicesConfigurationFetched(locale, width, height, opening, entryPoint, playerOption);
            });
        }
        catch (const svc::Exception&)
        {
            // The flag stays false, so the next opening fetches again.
            loaded->store(false);
            lang::log::write(names::LogTag, lang::log::Warning,
                             "ChannelCore::openChannelView failed to load configuration!");
            postWhileAlive(alive, [core]() { core->report(&ChannelListener::onChannelFailed); });
        }
    };
    try
    {
        lang::Thread worker(lang::Functor(fetch), false);
    }
    catch (const std::exception& error)
    {
        lang::log::write(names::LogTag, lang::log::Warning, "No configuration thread: %s", error.what());
        // No thread means no posted answer, so the failure is reported directly.
        report(&ChannelListener::onChannelFailed);
    }
}

void ChannelCore::onServicesConfigurationFetched(const std::string& locale, int32_t width, int32_t height,
                                                 const std::string& opening, const std::string& entryPoint,
                                                 bool playerOption)
{
    // Comes first because it fills in an empty m_groupId, which the paths below look up.
    applyServicesConfiguration();
    // A video id wins over a pending link, and both win over the page.
    if (!m_videoId.empty())
        loadSingleVideo(width, height);
    else if (!m_pendingVideoId.empty())
        handledWithVideoId(m_pendingVideoId, width, height);
    else
        openChannelView(locale, width, height, opening, entryPoint, playerOption);
}

void ChannelCore::applyServicesConfiguration()
{
    std::vector<svc::Social::Service> services;
    if (m_config->showFacebook())
        services.push_back(svc::Social::FACEBOOK);
    if (m_config->showTwitter())
        services.push_back(svc::Social::TWITTER);
    if (m_config->showWeibo())
        services.push_back(svc::Social::WEIBO);
    if (m_config->showOther())
        services.push_back(svc::Social::OTHERS);
    if (m_model)
        m_model->setAdsRatio(m_config->getVideoAdsRatio());
    svc::getSocialDirector()->configure(services);
    setSharingPrefix(m_config->getSharingUrl(m_groupId));
    if (m_groupId.empty())
        m_groupId = m_config->getDefaultGroupId();
}

void ChannelCore::activate(bool active)
{
    m_active = active;
    if (active)
    {
        // A page that finished loading during suspension waited in LoadedInactive; its opening is
        // logged and reported now.
        if (m_state == LoadedInactive)
            setState(Shown);
        const int64_t stored = toLong(m_model->getLastGroupContentUpdatedTimestamp(m_groupId));
        // Content a day old or more is asked for again: stored at 1000, it is still fresh at 87399
        // and is requested at 87400.
        if (now() - stored >= kGroupContentMaxAge)
            requestGroupContent(m_groupId);
        if (m_view && m_showBackButton)
            m_view->showBackButton();
    }
    else
    {
        // A suspended application may be ended without its destructors running, so the state is
        // saved now.
        saveState();
        m_channelId.clear();
    }
    if (m_view)
        m_view->setActivated(active);
}

void ChannelCore::setState(State state)
{
    m_state = state;
    if (state == Shown)
    {
        // m_openTime was taken before the configuration was fetched, so the fetch counts as
        // loading time.
        const double seconds = difftime(now(), m_openTime);
        m_analytics->logChannelLoadingTime(formatNumber(seconds), m_channelId, m_groupId);
        report(&ChannelListener::onChannelOpened);
    }
    else if (state == Closing)
    {
        // Posted instead of dropped here, because the view's own reports lead to this call and it
        // must not be deleted while one of its methods is running.
        lang::event::postDelay(kReleaseDelay, releaseEvent());
    }
}

void ChannelCore::releaseChannelView()
{
    // Also covers a page opened again within that frame: openChannelView reuses the view and sets
    // Loading, so the old event must leave it alone.
    if (m_state != Closing)
        return;
    m_showBackButton = false;
    m_view = nullptr;
    m_state = Released;
}

void ChannelCore::saveState()
{
    if (!m_listener || !m_model)
        return;
    // The destructor calls this, and an exception leaving a destructor would end the program.
    try
    {
        m_listener->saveState(m_model->serialize());
    }
    catch (const std::exception& error)
    {
        lang::log::write(names::LogTag, lang::log::Warning, "Saving the channel state failed: %s", error.what());
    }
}

void ChannelCore::report(void (ChannelListener::*reportOf)())
{
    if (m_listener)
        (m_listener->*reportOf)();
}

ChannelView* ChannelCore::createView(bool playerOption, const std::string& clientId, const std::string& channelId,
                                     const std::string& groupId)
{
    // The view borrows these pointers and the core keeps ownership. Callers store the returned
    // view in m_view straight away.
    ChannelView::Services services;
    services.config = m_config.get();
    services.model = m_model.get();
    services.requests = m_requests.get();
    services.analytics = m_analytics.get();
    services.identity = m_identity;
    return new ChannelView(this, m_audioActionHandler, services, playerOption, clientId, channelId, groupId);
}

}
