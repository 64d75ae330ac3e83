/*
 * Adapts the Vireo network to the ads SDK interface. load picks a zone and registers the adapter
 * with one process-wide receiver, whose zone reports come back through onZoneAvailabilityChanged.
 * Playback reports take another path: present hands the adapter itself to the network. The
 * registration keeps the adapter alive until setDelegate(nullptr) ends it.
 */
#include "Client/ads/Vireo/VireoSdk.h"

#include "Client/ads/Vireo/GlobalVireoDelegate.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/ZoneList.h"

namespace svc {
namespace ads {

// Every report is the last step of its method: the view may drop this
// adapter while it hears it (its caller holds it until the call returns).

namespace {

std::shared_ptr<GlobalVireoDelegate>& globalDelegate()
{
    static std::shared_ptr<GlobalVireoDelegate>* instance = new std::shared_ptr<GlobalVireoDelegate>();
    return *instance;
}

}

void VireoSdk::registerClass()
{
    classregistry::registerClass("VireoSdk", []() { return std::make_shared<VireoSdk>(); }, {AdsSdkFactoryProtocol});
}

void VireoSdk::unregisterClass()
{
    classregistry::unregisterClass("VireoSdk");
}

void VireoSdk::forgetProcessState()
{
    // Reset comes before the receiver is released, because Configure was handed a bare pointer to
    // it.
    vireo::control::Reset();
    globalDelegate() = nullptr;
}

std::shared_ptr<AdsSdkInterface> VireoSdk::createSdk(bool)
{
    return std::make_shared<VireoSdk>();
}

void VireoSdk::setDelegate(AdsSdkInterfaceDelegate* delegate)
{
    m_delegate = delegate;
    if (delegate == nullptr && globalDelegate() != nullptr)
        globalDelegate()->removeDelegate(this);
}

void VireoSdk::load(const AdsSdkSettings& settings)
{
    // Cleared first, so that a load that fails leaves no old zone for later reports to match.
    m_zoneId.clear();
    const auto appId = settings.find("appId");
    const auto zoneId = settings.find("zoneId");
    const std::vector<std::string> zones = splitZoneList(zoneId != settings.end() ? zoneId->second : std::string());
    if (appId == settings.end() || zones.empty())
    {
        if (m_delegate != nullptr)
            m_delegate->onAdReady(false);
        return;
    }
    m_zoneId = zones.front();
    // shared_from_this needs an adapter owned by a shared_ptr, as those from createSdk and the
    // registered class are.
    const auto self = std::static_pointer_cast<VireoSdk>(shared_from_this());
    if (globalDelegate() == nullptr)
    {
        globalDelegate() = std::make_shared<GlobalVireoDelegate>();
        // Added before Configure, so that a report made from inside that call already reaches this
        // adapter.
        globalDelegate()->addDelegate(self);
        vireo::Configure(appId->second, zones, globalDelegate().get(), true);
        return;
    }
    // Registered before the report, so that a view dropping the adapter from inside it also unregisters it.
    globalDelegate()->addDelegate(self);
    // A zone that is not active yet is not reported as a failure; the answer then comes through
    // onZoneAvailabilityChanged.
    if (vireo::GetZoneStatus(m_zoneId) == vireo::ZoneStatusActive && m_delegate != nullptr)
        m_delegate->onAdReady(true);
}

void VireoSdk::onZoneAvailabilityChanged(bool available, const std::string& zone)
{
    if (zone == m_zoneId && m_delegate != nullptr)
        m_delegate->onAdReady(available);
}

void VireoSdk::poke()
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(vireo::GetZoneStatus(m_zoneId) == vireo::ZoneStatusActive);
}

void VireoSdk::present()
{
    vireo::PlayVideoAd(m_zoneId, std::static_pointer_cast<VireoSdk>(shared_from_this()));
}

void VireoSdk::dismiss()
{
    vireo::CancelAd();
}

void VireoSdk::OnAdStarted()
{
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
}

void VireoSdk::OnAdAttemptFinished(bool shown, const std::string&)
{
    if (m_delegate != nullptr)
        m_delegate->onAdHidden(shown);
}

}
}
