/*
 * Answers each question about the channel's settings by reading a key through getValue, which puts
 * the built-in default in place of anything empty or unreadable. Flags and numbers are
 * interpretations of that text. For settings that differ by group, groupKey first turns a group
 * identifier into the right key, and an empty key then stands for an unknown group. The device
 * query is separate: it joins device facts with the size from the stored parameters.
 */
#include "Client/channel/ChannelConfig.h"

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/core/Configuration.h"
#include "Client/core/ValueText.h"
#include "Quillon/source/pf/DeviceInfo.h"

namespace channel {

namespace {

// The root ends with a slash, so the path must begin without one.
std::string cloudRoot(const char* path)
{
    return std::string(names::CloudServiceRoot) + path;
}

std::string defaultSharingUrl()
{
    return cloudRoot("channel/1.2/social/metadata/");
}

}

ChannelConfig::ChannelConfig(svc::Configuration* configuration) : m_configuration(configuration)
{
    // Read once here and kept, so a later change in the configuration does not reach
    // getDefaultGroupId, while the other keyed getters see it on their next call.
    m_defaultGroupId = getValue("channel.default.groupId", names::DefaultGroup);
}

std::string ChannelConfig::getValue(const std::string& key, const std::string& defaultValue) const
{
    // The test for an empty key matters to getRedirectUrl, which passes on the empty key of an
    // unknown group and relies on getting the default back.
    if (m_configuration == nullptr || key.empty())
        return defaultValue;
    try
    {
        const std::string value = m_configuration->fetch(key);
        return value.empty() ? defaultValue : value;
    }
    catch (...)
    {
        // Catches everything, so a failed fetch looks to callers exactly like a missing value.
        return defaultValue;
    }
}

bool ChannelConfig::getFlag(const std::string& key, const char* defaultValue) const
{
    // The comparison is exact: "true" or "01" counts as false. A configured "0" overrides a
    // default of "1", but an empty value does not.
    return getValue(key, defaultValue) == "1";
}

int32_t ChannelConfig::getNumber(const std::string& key, const char* defaultValue) const
{
    // The default replaces only an empty or unreadable value; a configured text that is not a
    // number still goes to toInt.
    return toInt(getValue(key, defaultValue));
}

std::string ChannelConfig::getBaseUrl() const
{
    return getValue("channel.base_url", cloudRoot("channel/1.2/"));
}

std::string ChannelConfig::getBaseUrlService() const
{
    return getValue("channel.base_url.service", "channel");
}

std::string ChannelConfig::getBaseUrlVersion() const
{
    return getValue("channel.base_url.version", "1.2");
}

std::string ChannelConfig::getFrontUrl() const
{
    return getValue("channel.front_url", cloudRoot("channelfront/1.2/cinemaPanel"));
}

std::string ChannelConfig::getGvcGroupId() const
{
    return getValue("channel.gvc.groupId", "");
}

std::string ChannelConfig::getRuffleGroupId() const
{
    return getValue("channel.ruffle.groupId", "");
}

std::string ChannelConfig::getMainGroupId() const
{
    return getValue("channel.reelcast.groupId", names::DefaultGroup);
}

int32_t ChannelConfig::getFirstTimeAdSkipVideoAmount() const
{
    return getNumber("channel.first_time_ad_skip_video_amount", "1");
}

int32_t ChannelConfig::getVideoAdsRatio() const
{
    return getNumber("channel.videoAdsRatio", "1");
}

int32_t ChannelConfig::getPromoRefWidth() const
{
    return getNumber("channel.promo.ref.width", "2048");
}

int32_t ChannelConfig::getPromoRefHeight() const
{
    return getNumber("channel.promo.ref.height", "1536");
}

bool ChannelConfig::showFacebook() const
{
    return getFlag("social.showFacebook", "1");
}

bool ChannelConfig::showTwitter() const
{
    return getFlag("social.showTwitter", "1");
}

bool ChannelConfig::showWeibo() const
{
    return getFlag("social.showWeibo", "1");
}

bool ChannelConfig::showOther() const
{
    return getFlag("social.showOther", "1");
}

bool ChannelConfig::isSharingEnabled() const
{
    // Each of the four flags defaults to "1", so sharing is off only when all four are configured
    // to something else.
    return showFacebook() || showTwitter() || showWeibo() || showOther();
}

bool ChannelConfig::isVideoAgeRatingEnabled() const
{
    return getFlag("channel.videoAgeRating", "0");
}

bool ChannelConfig::isGvcEnabled() const
{
    return getFlag("channel.gvc.enabled", "0");
}

bool ChannelConfig::isPromoIosEnabled() const
{
    return getFlag("channel.promo.ios_enabled", "0");
}

bool ChannelConfig::isPromoAndroidEnabled() const
{
    return getFlag("channel.promo.android_enabled", "0");
}

// The identifiers are read from the configuration on each call. If gvc and ruffle are configured
// with the same identifier, the gvc key is returned, because it is compared first.
std::string ChannelConfig::groupKey(const std::string& groupId, const char* mainKey, const char* gvcKey,
                                    const char* ruffleKey) const
{
    if (groupId == getMainGroupId())
        return mainKey;
    if (groupId == getGvcGroupId())
        return gvcKey;
    if (groupId == getRuffleGroupId())
        return ruffleKey;
    return std::string();
}

bool ChannelConfig::isGroupEnabled(const std::string& groupId) const
{
    // Without this test an empty identifier would match a gvc or ruffle group that has none
    // configured, since both then read as empty text.
    if (groupId.empty())
        return false;
    const std::string key = groupKey(groupId, "channel.enabled", "channel.gvc.enabled", "channel.ruffle.enabled");
    if (key.empty())
        return false;
    // Only the main group is on by default; the other two need an explicit "1".
    return getFlag(key, key == "channel.enabled" ? "1" : "0");
}

bool ChannelConfig::isRedirectEnabled(const std::string& groupId) const
{
    const std::string key = groupKey(groupId, "channel.redirect_enabled", "channel.gvc.redirect_enabled",
                                     "channel.ruffle.redirect_enabled");
    return !key.empty() && getFlag(key, "0");
}

std::string ChannelConfig::getRedirectUrl(const std::string& groupId) const
{
    const std::string key = groupKey(groupId, "channel.redirect_url", "channel.gvc.redirect_url",
                                     "channel.ruffle.redirect_url");
    return getValue(key, names::WebDomainRoot);
}

std::string ChannelConfig::getSharingUrl(const std::string& groupId) const
{
    // Any group other than main and gvc, even an unknown one, takes the ruffle key here, whereas
    // groupKey would return no key.
    const bool mainOrGvc = groupId == getMainGroupId() || groupId == getGvcGroupId();
    return getValue(mainOrGvc ? "channel.sharing_url" : "channel.ruffle.sharing_url", defaultSharingUrl());
}

std::string ChannelConfig::getDeviceQuery() const
{
    pf::DeviceInfo device;
    // The size comes from setParams; before that call it is 0 and the query ends in "sw=0&sh=0".
    return composeDeviceQuery(device.getOSName(), device.getOSVersion(), device.getModel(), m_params.width,
                              m_params.height);
}

std::string ChannelConfig::composeDeviceQuery(const std::string& osName, const std::string& osVersion,
                                              const std::string& model, int32_t width, int32_t height)
{
    // Only the three texts can hold reserved characters, so only they are encoded. The values A,
    // 9, B, 1024 and 768 give "on=A&ov=9&dm=B&sw=1024&sh=768".
    return "on=" + svc::urlEncode(osName) + "&ov=" + svc::urlEncode(osVersion) + "&dm=" + svc::urlEncode(model) +
           "&sw=" + formatNumber(width) + "&sh=" + formatNumber(height);
}

}
