#pragma once
// The ad-network side of an outside network's ad view: a thin face over its
// Impl, which finds the network's adapter class by name ("<network>Sdk"),
// loads it with the ad's settings and carries its reports, with this face
// first, to the listener (the view). Main thread.

#include <cstdint>
#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace svc {
namespace ads {

class AdsSdkInterface;

class AdsSdk : public lang::Object
{
public:
    enum AdType : int32_t
    {
        Interstitial = 0,
        Banner = 1,
    };

    class Listener
    {
    public:
        virtual void onAdReady(AdsSdk& sdk, bool ready) = 0;
        virtual void onAdShown(AdsSdk& sdk) = 0;
        virtual void onAdHidden(AdsSdk& sdk, bool completed) = 0;
        virtual void onClick(AdsSdk& sdk) = 0;
        virtual void onAdSizeChanged(AdsSdk& sdk, int width, int height) = 0;
        virtual void onCachingRequest(AdsSdk& sdk, const std::string& url, const std::string& extension) = 0;
        virtual void onUrlOpenRequest(AdsSdk& sdk, const std::string& url) = 0;

    protected:
        ~Listener() = default;
    };
    class Impl;

    explicit AdsSdk(AdType adType);
    ~AdsSdk() override;

    // Not owned; null stops the reports.
    void setListener(Listener* listener);
    // Drops the current adapter and makes the named network's; without one
    // the listener hears onAdReady false before this returns.
    void load(const std::string& sdkName, const std::string& configJson);
    // To the current adapter; nothing without one.
    void poke();
    void present();
    void dismiss();
    // Only to an adapter that takes download results.
    void setCachingResult(const std::string& path, bool success);

    // The current adapter, or null.
    AdsSdkInterface* getAdapter() const;

private:
    lang::Ptr<Impl> m_impl;
};

}
}
