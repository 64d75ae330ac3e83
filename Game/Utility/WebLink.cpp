/*
 * Opens http and https addresses through the system and shows a notice in the scene when that does
 * not work. Open filters the address with IsWebAddress, asks SystemOpensPages about its scheme,
 * hands the address over and then leaves WatchForFailure polling for a late failure. Both failure
 * paths end in ShowPageNotice.
 */
#include "Game/Utility/WebLink.h"

#include <cctype>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Services/CoroutineHost.h"
#include "Game/Utility/AppBridge.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/Debug.h"
#include "Platform/UIKit/URLOpener.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::WebLink, Game::kGameImage, "", "WebLink")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(Open);
    MANAGED_METHOD(IsWebAddress);
}

namespace Game
{
using managed::Ref;

bool WebLink::IsWebAddress(const managed::Ref<managed::String>& url)
{
    if (!url)
        return false;
    std::string text = url->ToUtf8();
    const size_t colon = text.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = text.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (scheme == "http" || scheme == "https") && text.size() > colon + 3;
}

bool WebLink::Open(managed::Ref<managed::String> url)
{
    const std::string text = url ? url->ToUtf8() : std::string();
    if (!IsWebAddress(url))
    {
        // The address itself stays out of the log: it may carry a user's name or a key.
        ZelvoEngine::Debug::LogWarning(managed::String::FromUtf8("A link that is not an http or https address was not opened."));
        return false;
    }
    // A negative answer only brings up the notice; the address is still handed over below, and the
    // result is still true.
    if (!SystemOpensPages(text))
        ShowPageNotice();
    ZelvoEngine::Application::OpenURL(url);
    if (Ref<CoroutineHost> host = CoroutineHost::Get())
        host->StartCoroutine(WatchForFailure(text));
    return true;
}

// The address is taken by value because the coroutine goes on after Open has returned and its
// local text is gone.
managed::IEnumerator WebLink::WatchForFailure(std::string url)
{
    const float until = ZelvoEngine::Time::get_realtimeSinceStartup() + kFailureWatchSeconds;
    while (ZelvoEngine::Time::get_realtimeSinceStartup() < until)
    {
        if (uikit::URLOpener::TakeFailure(url))
        {
            ShowPageNotice();
            co_return;
        }
        co_yield Ref<managed::Object>();
    }
}

bool WebLink::SystemOpensPages(const std::string& url)
{
    return AppBridge::CanOpenApp(managed::String::FromUtf8(url.substr(0, url.find(':'))), managed::String::Empty());
}

void WebLink::ShowPageNotice()
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kPageNoticeName));
    // A scene without the holder or its child simply shows no notice.
    if (Ref<ZelvoEngine::Transform> notice = holder ? holder->get_transform()->Find(managed::String::FromUtf8(kNoticeChild)) : nullptr)
        notice->get_gameObject()->SetActive(true);
}
}  // namespace Game
