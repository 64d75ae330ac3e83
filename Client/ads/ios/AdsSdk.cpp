#include "Client/ads/ios/AdsSdk.h"

#include "Client/ads/ios/AdsSdkDelegate.h"
#include "Client/ads/ios/AdsSdkImpl.h"

namespace svc {
namespace ads {

// The adapter (and the Impl) are held on the stack while they run: a report
// from inside the call may load another adapter or drop this AdsSdk.

AdsSdk::AdsSdk(AdType adType) : m_impl(new Impl(this, adType)) {}

AdsSdk::~AdsSdk() = default;

void AdsSdk::setListener(Listener* listener)
{
    m_impl->delegate->setListener(listener);
}

void AdsSdk::load(const std::string& sdkName, const std::string& configJson)
{
    const lang::Ptr<Impl> impl = m_impl;
    impl->load(sdkName, configJson);
}

void AdsSdk::poke()
{
    const std::shared_ptr<AdsSdkInterface> adapter = m_impl->adapter;
    if (adapter != nullptr)
        adapter->poke();
}

void AdsSdk::present()
{
    const std::shared_ptr<AdsSdkInterface> adapter = m_impl->adapter;
    if (adapter != nullptr)
        adapter->present();
}

void AdsSdk::dismiss()
{
    const std::shared_ptr<AdsSdkInterface> adapter = m_impl->adapter;
    if (adapter != nullptr)
        adapter->dismiss();
}

void AdsSdk::setCachingResult(const std::string& path, bool success)
{
    const std::shared_ptr<AdsSdkInterface> adapter = m_impl->adapter;
    auto* receiver = dynamic_cast<AdsSdkCachingReceiver*>(adapter.get());
    if (receiver != nullptr)
        receiver->setCachingResult(path, success);
}

AdsSdkInterface* AdsSdk::getAdapter() const
{
    return m_impl->adapter.get();
}

}
}
