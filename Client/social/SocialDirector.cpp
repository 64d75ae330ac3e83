/*
 * Resolves the process-wide social service in a fixed order: the installed instance, then the
 * replaced default, then a built-in one constructed on first need. A static object hooks opened
 * URLs into the same lookup, so a URL goes to whichever instance is current when it arrives.
 */
#include "Client/social/SocialDirector.h"

#include <atomic>

#include "Client/core/Cloud.h"
#include "Client/social/Social.h"

namespace svc {

namespace {

std::atomic<Social*> g_installed(nullptr);
std::atomic<Social*> g_default(nullptr);

Social& builtIn()
{
    static Social social;
    return social;
}

void openUrl(const std::string& url, const std::string& sourceApplication)
{
    // Lives for this call only: what the service writes into it is dropped on return.
    Social::AppLinkData linkData;
    getSocialDirector()->onOpenUrl(url, &linkData, sourceApplication);
}

// Linked with the social service: opened URLs reach it from then on.
struct OpenUrlHookInstaller
{
    OpenUrlHookInstaller() { Cloud::setOpenUrlHook(&openUrl); }
} g_hookInstaller;

}

Social* getSocialDirector()
{
    Social* installed = g_installed.load();
    if (installed != nullptr)
        return installed;
    Social* replaced = g_default.load();
    return replaced != nullptr ? replaced : &builtIn();
}

void setSocialDirector(Social* social)
{
    g_installed.store(social);
}

void setDefaultSocialDirector(Social* social)
{
    g_default.store(social);
}

}
