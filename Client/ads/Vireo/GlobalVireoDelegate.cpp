/*
 * Shares ownership of the registered adapters and hands each zone report to all of them, leaving
 * it to the adapter to compare the zone.
 */
#include "Client/ads/Vireo/GlobalVireoDelegate.h"

#include <vector>

#include "Client/ads/Vireo/VireoSdk.h"

namespace svc {
namespace ads {

void GlobalVireoDelegate::addDelegate(const std::shared_ptr<VireoSdk>& adapter)
{
    m_delegates.insert(adapter);
}

void GlobalVireoDelegate::removeDelegate(const VireoSdk* adapter)
{
    for (auto it = m_delegates.begin(); it != m_delegates.end(); ++it)
        if (it->get() == adapter)
        {
            m_delegates.erase(it);
            return;
        }
}

void GlobalVireoDelegate::OnZoneAvailabilityChanged(bool available, const std::string& zone)
{
    // Adapters may leave while they hear it.
    const std::vector<std::shared_ptr<VireoSdk>> snapshot(m_delegates.begin(), m_delegates.end());
    // The snapshot owns the adapters too, so one removed during the loop stays alive until the
    // loop ends.
    for (const std::shared_ptr<VireoSdk>& adapter : snapshot)
        adapter->onZoneAvailabilityChanged(available, zone);
}

}
}
