#pragma once
// QuitConfirmDialog: the title menu's quit confirmation. Closing it hides it and tells its
// listeners; the overlay operations hide the promotional overlay while a dialog shows and bring it
// back afterwards (never in the level scene).
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class QuitConfirmDialog : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(QuitConfirmDialog, ZelvoEngine::MonoBehaviour)
public:
    using Handler = managed::Delegate<void()>;
    // The scene in which the overlay is not brought back.
    static constexpr const char* kNoOverlayScene = "Gameplay";

    managed::Ref<Handler> closed;

    void add_Closed(managed::Ref<Handler> handler) { closed = Handler::Combine(closed, handler); }
    void remove_Closed(managed::Ref<Handler> handler) { closed = Handler::Remove(closed, handler); }
    static void HideOverlay();
    static void ShowOverlay();
    void Close();
    static void QuitApplication();
};
}  // namespace Game
