#pragma once
// OverlayDialog: a dialog shown over a screen; while the scene's first one is open, the screens
// below it leave the back key alone.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class OverlayDialog : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(OverlayDialog, ZelvoEngine::MonoBehaviour)
public:
    bool open = false;

    virtual bool get_IsOpen() { return open; }
    void Open() { open = true; }
    void Close() { open = false; }
};
}  // namespace Game
