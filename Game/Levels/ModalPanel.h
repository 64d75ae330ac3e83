#pragma once
// ModalPanel: a panel that takes the whole input while it shows (the director ignores the back key).
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ModalPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ModalPanel, ZelvoEngine::MonoBehaviour)
public:
    bool showing = false;

    bool IsShowing() const { return showing; }
    void SetShowing(bool value) { showing = value; }
};
}  // namespace Game
