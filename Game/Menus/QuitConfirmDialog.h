#pragma once
// QuitConfirmDialog: the title menu's quit confirmation, answered by its two buttons (Quit, which
// quits the game, and Stay, which closes it). Closing it hides it and tells its listeners; the overlay operations hide the promotional overlay while a dialog shows and bring it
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
    // The Quit button's message (a button's binding reaches instance methods only).
    void Quit() { QuitApplication(); }
};
}  // namespace Game
