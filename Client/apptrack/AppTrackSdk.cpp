/*
 * Forwards tracking calls to one package adapter that is looked up at run time by class name.
 * Impl::load fills the adapter pointer, which event and sale test before using it, so calls made
 * while it is null do nothing. The sale token is held beside the adapter and handed over with each
 * sale, so it may be set before or after load.
 */
#include "Client/apptrack/AppTrackSdk.h"

#include "Client/apptrack/AppTrackSdkImpl.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

const char* const AppTrackSdkInterfaceProtocol = "AppTrackSdkInterface";

AppTrackSdk::AppTrackSdk() : m_impl(new Impl()) {}

AppTrackSdk::~AppTrackSdk() = default;

void AppTrackSdk::load(const std::string& name, const std::string& appId, const std::string& publisherId,
                       bool debugMode)
{
    m_impl->load(name, appId, publisherId, debugMode);
}

void AppTrackSdk::event(const std::string& token)
{
    if (m_impl->adapter != nullptr)
        m_impl->adapter->event(token);
}

void AppTrackSdk::sale(const std::string& amount, const std::string& currency)
{
    if (m_impl->adapter == nullptr)
        return;
    // Without the sale event's token the package would get none.
    if (!m_impl->saleEventName)
    {
        lang::log::write("AppTrack", lang::log::Error, "Sale not reported: no token is set for the sale event");
        return;
    }
    m_impl->adapter->sale(*m_impl->saleEventName, amount, currency);
}

void AppTrackSdk::setSaleEventName(const std::string& token)
{
    m_impl->setSaleEventName(token);
}

void AppTrackSdk::Impl::load(const std::string& name, const std::string& appId, const std::string& publisherId,
                             bool debugMode)
{
    const std::shared_ptr<const classregistry::Class> found = classregistry::lookup(name + "Sdk");
    if (found == nullptr || !found->conformsTo(AppTrackSdkInterfaceProtocol))
        return;
    // The cast crosses from the registry's object to the adapter interface, and gives null for a
    // class that declares the protocol but does not derive from the interface.
    adapter = std::dynamic_pointer_cast<AppTrackSdkInterface>(found->instantiate());
    if (adapter != nullptr)
        adapter->load(appId, publisherId, debugMode);
}

void AppTrackSdk::Impl::setSaleEventName(const std::string& token)
{
    saleEventName = token;
}

}
