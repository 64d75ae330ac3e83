#pragma once
// LinkOpener: opens the game's web pages, chosen by a link kind, in the system browser. At start it
// builds a base address that carries the device and build description as parameters (each value
// URL-escaped); a link is the base, the page separator and the kind's page. Every opened link is
// reported to analytics when analytics is on.
#include <string>

#include "Game/Framework/SingletonBehaviour.h"

namespace Game
{
class LinkOpener final : public SingletonBehaviour<LinkOpener>
{
    MANAGED_CLASS(LinkOpener, SingletonBehaviour<LinkOpener>)
public:
    static constexpr const char* kLinkPrefix = "https://links.zelvo.invalid/contraption?";
    static constexpr const char* kReportPrefix = "https://support.zelvo.invalid/report?";
    static constexpr const char* kPageSeparator = "&page=";
    // The channel whose kind-16 page depends on the build flags.
    static constexpr const char* kStoreChannel = "store";
    static constexpr const char* kEventName = "link_opened";
    static constexpr const char* kChannelKey = "channel";
    static constexpr const char* kPageKey = "page";
    static constexpr int32_t kKindCount = 24;

    managed::Ref<managed::String> linkBase;
    managed::Ref<managed::String> reportBase;

    // Where links are opened (tests set their own).
    static void (*openUrl)(managed::Ref<managed::String> url);

    void Construct();
    void Awake();
    managed::Ref<managed::String> BuildBases();
    managed::Ref<managed::String> GetReportBase() const { return reportBase; }
    void OpenLink(int32_t kind);
    // The page separator and the kind's page.
    static managed::Ref<managed::String> PageSuffix(int32_t kind);
    // Letters, digits and "-._~" as they are, every other byte of the UTF-8 text as %XX.
    static std::string UrlEscape(const std::string& text);
};
}  // namespace Game
