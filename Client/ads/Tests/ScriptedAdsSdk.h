#pragma once
// An ad-network adapter class of the tests' own, registered by name: it
// writes down what the adapter bridge asks of it (in one log shared by all
// its adapters) and answers as a test scripts it, through the delegate it
// was given.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Client/ads/ios/AdsSdkFactory.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"

namespace adstest {

class ScriptedAdsSdk : public classregistry::Object,
                       public svc::ads::AdsSdkInterface,
                       public svc::ads::AdsSdkCachingReceiver
{
public:
    struct Script
    {
        // An answer during load, and to each poke; none: silence.
        std::optional<bool> readyOnLoad;
        std::optional<bool> readyOnPoke;
        // onAdShown during present.
        bool showOnPresent = true;
    };

    ScriptedAdsSdk(const std::string& name, bool banner, std::shared_ptr<std::vector<std::string>> calls,
                   const Script& script);
    ~ScriptedAdsSdk() override;

    void setDelegate(svc::ads::AdsSdkInterfaceDelegate* delegate) override;
    void load(const svc::ads::AdsSdkSettings& settings) override;
    void poke() override;
    void present() override;
    void dismiss() override;
    void setCachingResult(const std::string& path, bool success) override;

    std::string name;
    bool banner;
    svc::ads::AdsSdkSettings settings;
    svc::ads::AdsSdkInterfaceDelegate* delegate = nullptr;
    std::string cachedPath;

private:
    std::shared_ptr<std::vector<std::string>> m_calls;
    Script m_script;
};

// Registers "<name>Sdk" for the fixture's life; every adapter it makes is in `made`.
class ScriptedAdsSdkClass
{
public:
    explicit ScriptedAdsSdkClass(const std::string& name, ScriptedAdsSdk::Script script = {});
    ~ScriptedAdsSdkClass();
    ScriptedAdsSdkClass(const ScriptedAdsSdkClass&) = delete;
    ScriptedAdsSdkClass& operator=(const ScriptedAdsSdkClass&) = delete;

    // The newest adapter that still lives, or null.
    ScriptedAdsSdk* latest() const;

    std::string name;
    std::shared_ptr<ScriptedAdsSdk::Script> script;
    std::shared_ptr<std::vector<std::string>> calls;
    std::shared_ptr<std::vector<std::weak_ptr<ScriptedAdsSdk>>> made;
};

}
