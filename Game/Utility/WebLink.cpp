#include "Game/Utility/WebLink.h"

#include <cctype>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::WebLink, Game::kGameImage, "", "WebLink")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(Open);
    MANAGED_METHOD(IsWebAddress);
}

namespace Game
{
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
    if (!IsWebAddress(url))
    {
        // The address itself stays out of the log: it may carry a user's name or a key.
        ZelvoEngine::Debug::LogWarning(managed::String::FromUtf8("A link that is not an http or https address was not opened."));
        return false;
    }
    ZelvoEngine::Application::OpenURL(url);
    return true;
}
}  // namespace Game
