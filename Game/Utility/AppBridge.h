#pragma once
// AppBridge: the shell's app links for script code: an app's store page, whether an app answers to
// its URL scheme, and opening an app by its scheme.
#include "Platform/Managed/Registration.h"

namespace Game
{
class AppBridge final : public managed::Object
{
    MANAGED_CLASS(AppBridge, managed::Object)
public:
    // True when the platform opened the page.
    static bool OpenStorePage(managed::Ref<managed::String> storeId);
    // True when an installed app answers to "<scheme>[-<suffix>]://open" (no "-" for an empty suffix).
    static bool CanOpenApp(managed::Ref<managed::String> scheme, managed::Ref<managed::String> suffix);
    // True when the platform opened "<scheme>://open".
    static bool OpenApp(managed::Ref<managed::String> scheme);
    // 2: the app answers with the suffix; 1: only without it; 0: not installed, or in the editor.
    static int32_t CheckInstalled(managed::Ref<managed::String> scheme, managed::Ref<managed::String> suffix);
};
}  // namespace Game
