/*
 * Composes two web addresses once at Awake and later turns a link kind into a page opened in the
 * browser. BuildBases gathers device, build, version, channel and identifier into both bases;
 * OpenLink joins linkBase with the result of PageSuffix, passes it to openUrl and then logs the
 * event. Awake has to come first, because until then linkBase is empty and a link would consist of
 * its suffix alone.
 */
#include "Game/Levels/LinkOpener.h"

#include <cstdio>

#include "Game/Framework/GameConfig.h"
#include "Game/Services/AnalyticsReporter.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Platform/iPhone.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/SystemInfo.h"

MANAGED_REGISTER(Game::LinkOpener, Game::kGameImage, "", "LinkOpener")
{
    builder.Sealed();
    MANAGED_FIELD(linkBase);
    MANAGED_FIELD(reportBase);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(BuildBases);
    MANAGED_METHOD(GetReportBase);
    MANAGED_METHOD(OpenLink);
    MANAGED_METHOD(PageSuffix);
}

namespace Game
{
using managed::Ref;
using managed::String;

void (*LinkOpener::openUrl)(Ref<String> url) = &ZelvoEngine::Application::OpenURL;

namespace
{
// The pages of kinds 0 to 23; kind 14 has none, 16 and 23 are chosen in PageSuffix.
const char* const kLinkPages[LinkOpener::kKindCount] = {
    "home",      "support",  "privacy",   "terms",     "credits",   "news",     "forum",     "video",
    "facebook",  "twitter",  "newsletter", "rate",     "more-games", "faq",     nullptr,     "parental",
    nullptr,     "shop",     "licences",  "contact",   "careers",   "events",   "feedback",  nullptr,
};
const char* const kPageP = "get-full";
const char* const kPageQ = "upgrade";
const char* const kPageR = "upgrade-other";

const char* const kDeviceLabels[4] = {"device=tablet-large", "device=tablet", "device=phone-large", "device=phone"};
const char* const kBuildLabels[2] = {"build=full", "build=free"};
const char* const kFieldSeparator = "&";
const char* const kVersionName = "&version=";
const char* const kLinkExtra = "&links=2";
const char* const kChannelName = "&channel=";
const char* const kDeviceName = "&id=";
const char* const kWidthName = "&w=";
const char* const kHeightName = "&h=";

std::string LinkText(const Ref<String>& text) { return text ? text->ToUtf8() : std::string(); }
}  // namespace

std::string LinkOpener::UrlEscape(const std::string& text)
{
    std::string escaped;
    // The unsigned type keeps bytes above 7F from being sign-extended when formatted: a space
    // becomes %20, and the two bytes C3 A9 become %C3%A9.
    for (unsigned char c : text)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~')
            escaped += static_cast<char>(c);
        else
        {
            // Room for the percent sign, two hex digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    return escaped;
}

void LinkOpener::Construct()
{
    MonoBehaviour::Construct();
    // Both bases start as empty strings rather than null, so readers get text even before Awake.
    linkBase = String::Empty();
    reportBase = String::Empty();
}

void LinkOpener::Awake()
{
    SetPersistentInstance();
    BuildBases();
}

Ref<String> LinkOpener::BuildBases()
{
    std::string report = LinkText(reportBase) + kReportPrefix;
    std::string link = kLinkPrefix;
    const int32_t generation = ZelvoEngine::iPhone::get_generation();
    const bool full = GameConfig::get_FlagB();
    // FlagB picks the pair of labels and the generation picks within it: with the flag set, 12
    // gives the first label and other values the second; without it, 8 and 11 give the third and
    // the rest the fourth.
    const char* device = full ? (generation == 12 ? kDeviceLabels[0] : kDeviceLabels[1])
                              : (generation == 8 || generation == 11 ? kDeviceLabels[2] : kDeviceLabels[3]);
    // Both prefixes end in a question mark, so the first parameter follows without a separator.
    for (std::string* text : {&report, &link})
        *text += std::string(device) + kFieldSeparator + (full ? kBuildLabels[0] : kBuildLabels[1]);
    // Escaping keeps a value from breaking the parameter list: 1&2 goes in as 1%262. Null texts
    // become empty values.
    const std::string version = UrlEscape(LinkText(GameConfig::get_StringB()));
    const std::string channel = UrlEscape(LinkText(GameConfig::get_StringA()));
    const std::string id = UrlEscape(LinkText(ZelvoEngine::SystemInfo::get_deviceUniqueIdentifier()));
    // The screen size goes into the report address but not into the link.
    report += kVersionName + version + kChannelName + channel + kDeviceName + id + kWidthName +
              std::to_string(ZelvoEngine::Screen::get_width()) + kHeightName + std::to_string(ZelvoEngine::Screen::get_height());
    link += kVersionName + version + kLinkExtra + kChannelName + channel + kDeviceName + id;
    reportBase = String::FromUtf8(report);
    linkBase = String::FromUtf8(link);
    return linkBase;
}

Ref<String> LinkOpener::PageSuffix(int32_t kind)
{
    const char* page = nullptr;
    if (kind == 16)
    {
        // Outside the store channel kind 16 shares its page with kind 23; inside it, the page
        // depends on whether FlagB and FlagG are equal.
        if (LinkText(GameConfig::get_StringA()) != kStoreChannel)
            page = kPageP;
        else
            page = GameConfig::get_FlagB() == GameConfig::get_FlagG() ? kPageQ : kPageR;
    }
    else if (kind == 23)
        page = kPageP;
    else if (kind >= 0 && kind < kKindCount)
        page = kLinkPages[kind];
    // Kind 14 and kinds outside 0 to 23 have no page and yield the bare separator, so the result
    // is not null and OpenLink still opens the base address.
    return String::FromUtf8(std::string(kPageSeparator) + (page ? page : ""));
}

void LinkOpener::OpenLink(int32_t kind)
{
    Ref<String> suffix = PageSuffix(kind);
    // The page opens before analytics is consulted, so links work with analytics off.
    openUrl(String::FromUtf8(LinkText(linkBase) + suffix->ToUtf8()));
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->set_Item(String::FromUtf8(kChannelKey), GameConfig::get_StringA() ? GameConfig::get_StringA() : String::Empty());
    // The whole suffix is logged, separator included: kind 0 is reported as &page=home.
    parameters->set_Item(String::FromUtf8(kPageKey), suffix);
    AnalyticsReporter::LogEvent(String::FromUtf8(kEventName), parameters);
}
}  // namespace Game
