#pragma once
// ReloadService: loads the scene shown again after marking the reload in the progress store, and
// tells its listeners.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Managed.h"

namespace Game
{
class ReloadService final : public managed::Object
{
    MANAGED_CLASS(ReloadService, managed::Object)
public:
    using Handler = managed::Delegate<void()>;
    static constexpr const char* kReloadFlagKey = "menu_reloaded";

    static managed::Ref<Handler> reloaded;

    static void AddReloadedListener(managed::Ref<Handler> handler) { reloaded = Handler::Combine(reloaded, handler); }
    static void RemoveReloadedListener(managed::Ref<Handler> handler) { reloaded = Handler::Remove(reloaded, handler); }
    static void SetFlagAndReload();
};
}  // namespace Game
