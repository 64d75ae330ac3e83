#pragma once
// ConfirmDialog: the game's confirmation dialog: a text (with its shadow), a confirm button that is
// shown only while confirming is allowed, and the action that confirming runs. Opening and closing
// raise events; hiding runs the hidden callback. Its buttons send it "Confirm" and "Close"; bound
// widgets open it with "ShowDialog". While shown it takes the keys from the screen below, and the
// back key closes it.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class ConfirmDialog : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ConfirmDialog, ZelvoEngine::MonoBehaviour)
public:
    using Action = managed::Delegate<void()>;
    using Check = managed::Delegate<bool()>;
    static constexpr int32_t kBackKey = 27;

    bool shown = false;
    managed::Ref<ZelvoEngine::TextMesh> text;
    managed::Ref<ZelvoEngine::TextMesh> textShadow;
    managed::Ref<ZelvoEngine::GameObject> confirmButton;
    // Confirming is allowed while this answers true (always without one).
    managed::Ref<Check> canConfirm;
    managed::Ref<Action> onConfirm;
    managed::Ref<Action> opened;
    managed::Ref<Action> closed;
    managed::Ref<Action> onHidden;

    void Show();
    void Hide();
    void Open();
    void Close();
    void ShowDialog() { Open(); }
    void SetText(managed::Ref<managed::String> value);
    // Runs the confirm action when confirming is allowed.
    void Confirm();
    bool CanConfirm();
    void Refresh();
    bool get_Shown() const { return shown; }
    void OnDisable();
    void OnKey(int32_t code);
    void AddOpened(managed::Ref<Action> handler) { opened = Action::Combine(opened, handler); }
    void AddClosed(managed::Ref<Action> handler) { closed = Action::Combine(closed, handler); }

protected:
    // For derived dialogs: after the dialog was shown.
    virtual void OnShown();

private:
    void TakeKeys(bool take);
    bool m_KeysTaken = false;
};
}  // namespace Game
