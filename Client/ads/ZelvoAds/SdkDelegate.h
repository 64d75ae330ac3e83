#pragma once
// The one receiver of our own video network's reports, which it passes to
// the adapters registered with it (held until removed): fetches to them
// all, the playing ad's progress to the current one only. Main thread.

#include <memory>
#include <set>
#include <vector>

#include "Platform/AdNetworks/ZelvoAds/ZelvoAds.h"

namespace svc {
namespace ads {

class ZelvoAdsSdk;

class SdkDelegate : public zelvoads::Delegate
{
public:
    void addDelegate(const std::shared_ptr<ZelvoAdsSdk>& adapter);
    // Also stops it being the current one.
    void removeDelegate(const ZelvoAdsSdk* adapter);
    // Not held; null for none.
    void setCurrentDelegate(const ZelvoAdsSdk* adapter);

    void OnFetchCompleted() override;
    void OnFetchFailed() override;
    void OnVideoCompleted(bool skipped) override;
    void OnWillShow() override;
    void OnWillHide() override;
    void OnDidHide() override;

private:
    std::shared_ptr<ZelvoAdsSdk> find(const ZelvoAdsSdk* adapter) const;
    std::vector<std::shared_ptr<ZelvoAdsSdk>> snapshot() const;

    std::set<std::shared_ptr<ZelvoAdsSdk>> m_delegates;
    const ZelvoAdsSdk* m_currentDelegate = nullptr;
};

}
}
