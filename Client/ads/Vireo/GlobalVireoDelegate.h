#pragma once
// The one receiver of the Vireo network's zone reports, which it passes to
// every adapter registered with it (held until removed). Main thread.

#include <memory>
#include <set>
#include <string>

#include "Platform/AdNetworks/Vireo/Vireo.h"

namespace svc {
namespace ads {

class VireoSdk;

class GlobalVireoDelegate : public vireo::Delegate
{
public:
    void addDelegate(const std::shared_ptr<VireoSdk>& adapter);
    void removeDelegate(const VireoSdk* adapter);

    void OnZoneAvailabilityChanged(bool available, const std::string& zone) override;

private:
    std::set<std::shared_ptr<VireoSdk>> m_delegates;
};

}
}
