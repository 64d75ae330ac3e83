/*
 * Turns a network's name into a working adapter: the class registry finds the class, an instance
 * of it serves as factory, and the factory's adapter gets the delegate before its settings, so
 * that reports made during the load are heard. The delegate belongs to the Impl while adapters are
 * shared, so an adapter is handed a null delegate before the Impl lets go of it.
 */
#include "Client/ads/ios/AdsSdkImpl.h"

#include "Client/ads/ios/AdsSdkDelegate.h"
#include "Client/ads/ios/AdsSdkFactory.h"
#include "Platform/ClassRegistry/ClassRegistry.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

const char* const AdsSdkFactoryProtocol = "AdsSdkFactory";

AdsSdk::Impl::Impl(AdsSdk* owner, AdType adType) : delegate(new AdsSdkDelegate(owner)), adType(adType) {}

AdsSdk::Impl::~Impl()
{
    if (adapter != nullptr)
        adapter->setDelegate(nullptr);
}

void AdsSdk::Impl::load(const std::string& sdkName, const std::string& configJson)
{
    createInterface(sdkName);
    // A report from inside the adapter's load may replace the member; this copy keeps the running
    // adapter alive until it returns.
    const std::shared_ptr<AdsSdkInterface> held = adapter;
    if (held == nullptr)
    {
        delegate->onAdReady(false);
        return;
    }
    held->setDelegate(delegate.get());
    held->load(jsonToDictionary(configJson));
}

void AdsSdk::Impl::createInterface(const std::string& sdkName)
{
    if (adapter != nullptr)
    {
        // Whoever still runs the old adapter holds it until its call returns.
        const std::shared_ptr<AdsSdkInterface> old = adapter;
        // Cleared first, so that anything setDelegate sets off finds no current adapter. It also
        // stays null when a check below fails, which is how load learns of the failure.
        adapter = nullptr;
        old->setDelegate(nullptr);
    }
    const std::shared_ptr<const classregistry::Class> found = classregistry::lookup(sdkName + "Sdk");
    if (found == nullptr || !found->conformsTo(AdsSdkFactoryProtocol))
        return;
    const auto factory = std::dynamic_pointer_cast<AdsSdkFactory>(found->instantiate());
    if (factory != nullptr)
        adapter = factory->createSdk(adType == Banner);
}

AdsSdkSettings AdsSdk::Impl::jsonToDictionary(const std::string& configJson)
{
    AdsSdkSettings settings;
    try
    {
        util::JSON json;
        json.parse(configJson);
        for (const auto& member : json.getObject())
        {
            const util::JSON& value = member.second;
            // The string "abc" is stored without its quotes, the number 5 as the text "5".
            settings[member.first] = value.isString() ? value.getString() : value.toString(false);
        }
    }
    catch (const std::exception& error)
    {
        lang::log::write("Ads/AdsSdk", lang::log::Error, "Failed to parse SDK config: %s", error.what());
    }
    return settings;
}

}
}
