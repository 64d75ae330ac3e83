#pragma once
// The channel's settings, each read anew from the session configuration by
// its key with a built-in default (a flag is true only for "1", a number
// reads like atoi), the channel's opening parameters and the device query it
// appends to its page and video addresses.
//
// Keyed reads may come from any thread; a read before the session
// configuration was fetched blocks on the network. The parameters are the
// main thread's: other threads are handed copies.

#include <cstdint>
#include <string>

namespace svc {
class Configuration;
}

namespace channel {

class ChannelConfig
{
public:
    struct Params
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;   // also "sw" of the device query
        int32_t height = 0;  // also "sh"
        int64_t loadTimeout = 0;  // seconds
        std::string locale;       // empty: the device's first language, else "en_EN"
        std::string imageDirectory;
        std::string entryPoint;
        std::string opening;
    };

    // Not owned; must outlive this object. Null gives every default.
    explicit ChannelConfig(svc::Configuration* configuration);

    // The value of the key, or the default when it is empty, missing or cannot be read.
    std::string getValue(const std::string& key, const std::string& defaultValue) const;

    Params getParams() const { return m_params; }
    void setParams(const Params& params) { m_params = params; }
    std::string getDefaultGroupId() const { return m_defaultGroupId; }

    std::string getBaseUrl() const;
    std::string getBaseUrlService() const;
    std::string getBaseUrlVersion() const;
    std::string getFrontUrl() const;
    std::string getGvcGroupId() const;
    std::string getRuffleGroupId() const;

    int32_t getFirstTimeAdSkipVideoAmount() const;
    int32_t getVideoAdsRatio() const;
    int32_t getPromoRefWidth() const;
    int32_t getPromoRefHeight() const;

    bool showFacebook() const;
    bool showTwitter() const;
    bool showWeibo() const;
    bool showOther() const;
    bool isSharingEnabled() const;
    bool isVideoAgeRatingEnabled() const;
    bool isGvcEnabled() const;
    bool isPromoIosEnabled() const;
    bool isPromoAndroidEnabled() const;

    // The main group, then the gvc group, then the ruffle group, by exact text.
    bool isGroupEnabled(const std::string& groupId) const;
    bool isRedirectEnabled(const std::string& groupId) const;
    std::string getRedirectUrl(const std::string& groupId) const;
    std::string getSharingUrl(const std::string& groupId) const;

    // "on=..&ov=..&dm=..&sw=W&sh=H", values percent-encoded; no leading separator.
    std::string getDeviceQuery() const;
    static std::string composeDeviceQuery(const std::string& osName, const std::string& osVersion,
                                          const std::string& model, int32_t width, int32_t height);

private:
    bool getFlag(const std::string& key, const char* defaultValue) const;
    int32_t getNumber(const std::string& key, const char* defaultValue) const;
    std::string getMainGroupId() const;
    // The key of the first group the identifier matches; "" for none.
    std::string groupKey(const std::string& groupId, const char* mainKey, const char* gvcKey,
                         const char* ruffleKey) const;

    svc::Configuration* m_configuration;
    Params m_params;
    std::string m_defaultGroupId;
};

}
