#pragma once
// ClosablePanel: a text panel that closes itself on the back key (27) and then raises closed.
// While enabled it is a modal receiver of the input router and of the UI event hub.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ClosablePanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ClosablePanel, ZelvoEngine::MonoBehaviour)
public:
    using ClosedHandler = managed::Delegate<void()>;

    static constexpr int32_t kBackKey = 27;

    managed::Ref<ZelvoEngine::GameObject> label;
    managed::Ref<ClosedHandler> closed;

    void Construct();
    void add_Closed(managed::Ref<ClosedHandler> handler) { closed = ClosedHandler::Combine(closed, handler); }
    void remove_Closed(managed::Ref<ClosedHandler> handler) { closed = ClosedHandler::Remove(closed, handler); }

    void OnEnable();
    void OnDisable();
    void OnKey(int32_t code);
    void Close();
    // The label's text mesh shows the text; with a localised label, its translation, the text being
    // the key.
    void SetText(managed::Ref<managed::String> text);

private:
    managed::Ref<managed::Delegate<void(int32_t)>> KeyHandler();
};
}  // namespace Game
