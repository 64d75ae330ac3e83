#pragma once
// BusyIndicator: stand-in for the online panels' busy indicator (the online interface elements come
// later): it shows or hides its own object.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class BusyIndicator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BusyIndicator, ZelvoEngine::MonoBehaviour)
public:
    void Show();
    void Hide();
};
}  // namespace Game
