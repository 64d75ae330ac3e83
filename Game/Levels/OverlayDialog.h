#pragma once
// OverlayDialog: a dialog shown over a screen. While the scene's first overlay dialog is open, the
// screens beneath it leave the back key alone.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class OverlayDialog : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(OverlayDialog, ZelvoEngine::MonoBehaviour)
public:
    bool open = false;

    // Open while its object is active and it has been opened.
    virtual bool get_IsOpen();
    void Open() { open = true; }
    void Close() { open = false; }
    // The first overlay dialog of the scene is open; false when there is none.
    static bool IsFirstOpen();
};
}  // namespace Game
