/*
 * Connects the game's channel calls to a ChannelCore and the core's reports back to the game's
 * handlers. Channel's methods forward to the core through Impl, which is also the core's listener:
 * load results and content counts go to the stored handlers, and the core's state is read from and
 * written to local storage. Impl also passes the application's pause and resume on to the core as
 * activation changes.
 */
#include "Client/channel/Channel.h"

#include <exception>
#include <vector>

#include "Client/channel/ChannelCore.h"
#include "Client/channel/ChannelListener.h"
#include "Client/core/Cloud.h"
#include "Client/core/LocalStorage.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

namespace {

const char* const kStateName = "channel.data";

}

// Owns the core and turns its reports into calls of the game's handlers.
class Channel::Impl : public channel::ChannelListener
{
public:
    Impl(Identity* identity, const std::string& clientId)
    {
        // The core receives this object while it is still being constructed and no handler is set
        // yet, which is why the reports below test their handler first.
        core = new channel::ChannelCore(this, identity, clientId);
        links.push_back(lang::event::listen(Cloud::resumeEvent, [this]() {
            if (core)
                core->activate(true);
        }));
        links.push_back(lang::event::listen(Cloud::pauseEvent, [this]() {
            if (core)
                core->activate(false);
        }));
    }

    ~Impl() override
    {
        // The links go first: their functions capture this object, so a pause or resume must no
        // longer reach it once it is being taken down.
        for (lang::Ptr<lang::event::Link>& link : links)
            link->unlisten();
        links.clear();
        // Cleared before the core is released, so that reports it makes while closing do not reach
        // the game. Its state can still be saved, as saveState uses no handler.
        contentUpdatedHandler = nullptr;
        loadResultHandler = nullptr;
        // In the body: the core's last save calls back into this object.
        core = nullptr;
    }

    void onChannelFailed() override { result(Failed); }
    void onChannelOpened() override { result(Opened); }
    void onShowCredits() override {}
    void onChannelClosed() override { result(Closed); }
    void onChannelCancelled() override { result(Cancelled); }
    void onChannelRedirected() override { result(Redirected); }

    void onNewContentCount(int32_t count) override
    {
        if (contentUpdatedHandler)
            contentUpdatedHandler(count);
    }

    // A storage failure gives the core an empty state instead of an exception.
    std::string loadState() override
    {
        try
        {
            LocalStorage storage(kStateName);
            return storage.getContent();
        }
        catch (const std::exception&)
        {
            return std::string();
        }
    }

    // A failed save is dropped without a message, and the core is not told of it.
    void saveState(const std::string& state) override
    {
        try
        {
            LocalStorage storage(kStateName);
            storage.setContent(state);
            storage.save();
        }
        catch (const std::exception&)
        {
        }
    }

    // The handler stays set after a report, so one open can bring several results, such as Opened
    // and later Closed.
    void result(LoadResult value)
    {
        if (loadResultHandler)
            loadResultHandler(value);
    }

    lang::Ptr<channel::ChannelCore> core;
    LoadResultHandler loadResultHandler;
    ChannelContentUpdatedHandler contentUpdatedHandler;
    std::vector<lang::Ptr<lang::event::Link>> links;
};

Channel::Channel(Identity* identity, const std::string& clientId) : m_impl(new Impl(identity, clientId)) {}

Channel::~Channel()
{
    // Deleting Impl runs its ordered teardown, which ends with the release of the core.
    delete m_impl;
}

void Channel::setClientId(const std::string& clientId)
{
    m_impl->core->setClientId(clientId);
}

void Channel::setAudioActionHandler(const AudioActionHandler& handler)
{
    m_impl->core->setAudioActionHandler(handler);
}

void Channel::registerDeepLinkHandler(Ads* ads)
{
    m_impl->core->registerDeepLinkHandler(ads);
}

void Channel::open(const Params& params, const LoadResultHandler& handler)
{
    // Stored before the core is called, so a result reported during open already finds it. A later
    // open replaces the handler, and results still to come from the earlier one go to the new
    // handler.
    m_impl->loadResultHandler = handler;
    m_impl->core->open(params.locale, params.width, params.height, params.opening, params.entryPoint,
                       params.playerOption, params.groupId, params.channelId, params.videoId);
}

bool Channel::cancelOpen()
{
    return m_impl->core->cancelOpen();
}

bool Channel::isChannelViewOpen() const
{
    return m_impl->core->isChannelViewOpen();
}

bool Channel::checkNewContent(const ChannelContentUpdatedHandler& handler, const std::string& groupId)
{
    // As in open, the handler must be in place before the core starts. It is kept afterwards and
    // receives later counts as well, until another check replaces it.
    m_impl->contentUpdatedHandler = handler;
    // IfDue leaves it to the core whether a check is made now, and the core's answer is returned
    // unchanged.
    return m_impl->core->updateNewContent(groupId, channel::ChannelCore::IfDue);
}

int Channel::getNewContentCount(const std::string& groupId) const
{
    return m_impl->core->getNewContentCount(groupId);
}

void Channel::onBackKeyUp()
{
    m_impl->core->onBackKeyUp();
}

void Channel::openDeepLink(const std::string& link, int32_t width, int32_t height, const std::string& locale,
                           const std::string& opening, const std::string& entryPoint, bool playerOption,
                           const std::string& backButton)
{
    // Sets no result handler, so results of a deep link go to the handler of the last open, or
    // nowhere if there was none.
    m_impl->core->openDeepLink(link, width, height, locale, opening, entryPoint, playerOption, backButton);
}

}
