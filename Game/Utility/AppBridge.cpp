#include "Game/Utility/AppBridge.h"

#include "Game/Framework/GameScripts.h"
// The shell's plug-ins are native entries that script code binds by name, as the script API binds
// the engine's functions: script-level code reaches what lies below it only through internal calls.
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::AppBridge, Game::kGameImage, "", "AppBridge")
{
    builder.Sealed();
    MANAGED_METHOD(OpenStorePage);
    MANAGED_METHOD(CanOpenApp);
    MANAGED_METHOD(OpenApp);
    MANAGED_METHOD(CheckInstalled);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const InternalCall<bool(managed::String*)> s_OpenAppStorePage("AppBridge::OpenAppStorePage(System.String)");
const InternalCall<bool(managed::String*, managed::String*)> s_CanOpenApp(
    "AppBridge::CanOpenApp(System.String,System.String)");
const InternalCall<bool(managed::String*)> s_OpenApp("AppBridge::OpenApp(System.String)");
}  // namespace

bool AppBridge::OpenStorePage(Ref<String> storeId)
{
    return s_OpenAppStorePage(storeId.Get());
}

bool AppBridge::CanOpenApp(Ref<String> scheme, Ref<String> suffix)
{
    return s_CanOpenApp(scheme.Get(), suffix.Get());
}

bool AppBridge::OpenApp(Ref<String> scheme)
{
    return s_OpenApp(scheme.Get());
}

int32_t AppBridge::CheckInstalled(Ref<String> scheme, Ref<String> suffix)
{
    if (ZelvoEngine::Application::get_isEditor())
        return 0;
    if (CanOpenApp(scheme, suffix))
        return 2;
    return CanOpenApp(scheme, String::Empty()) ? 1 : 0;
}
}  // namespace Game
