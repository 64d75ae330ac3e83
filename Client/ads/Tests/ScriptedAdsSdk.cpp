/*
 * Adapters come from a factory registered under a class name: the factory makes each one, hands it
 * the shared log and a copy of the script, and remembers it weakly. Each call on an adapter is
 * logged before any scripted answer goes to the delegate, which happens inside the same call. The
 * log, the script and the list of adapters are held through shared pointers, so factories and
 * adapters can outlive the object that registered them.
 */
#include "Client/ads/Tests/ScriptedAdsSdk.h"

namespace adstest {

namespace {

class ScriptedFactory : public classregistry::Object, public svc::ads::AdsSdkFactory
{
public:
    ScriptedFactory(const ScriptedAdsSdkClass& owner) : m_name(owner.name), m_script(owner.script),
                                                        m_calls(owner.calls), m_made(owner.made)
    {
    }

    std::shared_ptr<svc::ads::AdsSdkInterface> createSdk(bool banner) override
    {
        // The script is copied here. A test that changes it afterwards affects the adapters made
        // later, not this one.
        auto adapter = std::make_shared<ScriptedAdsSdk>(m_name, banner, m_calls, *m_script);
        m_made->push_back(adapter);
        return adapter;
    }

private:
    std::string m_name;
    std::shared_ptr<ScriptedAdsSdk::Script> m_script;
    std::shared_ptr<std::vector<std::string>> m_calls;
    std::shared_ptr<std::vector<std::weak_ptr<ScriptedAdsSdk>>> m_made;
};

}

ScriptedAdsSdk::ScriptedAdsSdk(const std::string& name, bool banner, std::shared_ptr<std::vector<std::string>> calls,
                               const Script& script)
    : name(name), banner(banner), m_calls(std::move(calls)), m_script(script)
{
    m_calls->push_back(name + " made " + (banner ? "banner" : "interstitial"));
}

ScriptedAdsSdk::~ScriptedAdsSdk()
{
    m_calls->push_back(name + " released");
}

void ScriptedAdsSdk::setDelegate(svc::ads::AdsSdkInterfaceDelegate* newDelegate)
{
    m_calls->push_back(name + (newDelegate != nullptr ? " setDelegate" : " setDelegate nil"));
    delegate = newDelegate;
}

void ScriptedAdsSdk::load(const svc::ads::AdsSdkSettings& newSettings)
{
    m_calls->push_back(name + " load");
    // Stored before the answer, so a delegate called from load() already finds the new settings.
    settings = newSettings;
    if (m_script.readyOnLoad && delegate != nullptr)
        delegate->onAdReady(*m_script.readyOnLoad);
}

void ScriptedAdsSdk::poke()
{
    m_calls->push_back(name + " poke");
    if (m_script.readyOnPoke && delegate != nullptr)
        delegate->onAdReady(*m_script.readyOnPoke);
}

void ScriptedAdsSdk::present()
{
    m_calls->push_back(name + " present");
    if (m_script.showOnPresent && delegate != nullptr)
        delegate->onAdShown();
}

void ScriptedAdsSdk::dismiss()
{
    // Sends the delegate nothing; a test that needs an answer calls the delegate itself.
    m_calls->push_back(name + " dismiss");
}

void ScriptedAdsSdk::setCachingResult(const std::string& path, bool success)
{
    m_calls->push_back(name + " cached " + (success ? "yes" : "no"));
    cachedPath = path;
}

ScriptedAdsSdkClass::ScriptedAdsSdkClass(const std::string& name, ScriptedAdsSdk::Script script)
    : name(name), script(std::make_shared<ScriptedAdsSdk::Script>(script)),
      calls(std::make_shared<std::vector<std::string>>()),
      made(std::make_shared<std::vector<std::weak_ptr<ScriptedAdsSdk>>>())
{
    // The lambda keeps this object's address, which is why the class cannot be copied and the
    // destructor unregisters the name.
    classregistry::registerClass(name + "Sdk", [this]() { return std::make_shared<ScriptedFactory>(*this); },
                                 {svc::ads::AdsSdkFactoryProtocol});
}

ScriptedAdsSdkClass::~ScriptedAdsSdkClass()
{
    classregistry::unregisterClass(name + "Sdk");
}

ScriptedAdsSdk* ScriptedAdsSdkClass::latest() const
{
    // Searches from the newest back and skips adapters already released. The returned pointer
    // keeps nothing alive, so it holds as long as another owner does.
    for (auto it = made->rbegin(); it != made->rend(); ++it)
        if (const auto adapter = it->lock())
            return adapter.get();
    return nullptr;
}

}
