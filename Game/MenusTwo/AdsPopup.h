#pragma once
// AdsPopup: the pop-up of the ads flow on the main menu: shown with a flag and a text, it hides the
// promotional overlay while it shows and gives it back as it was when it closes.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AdsPopup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AdsPopup, ZelvoEngine::MonoBehaviour)
public:
    bool flag = false;
    managed::Ref<managed::String> text;
    bool overlayWasShown = false;

    void Show(bool showFlag, managed::Ref<managed::String> shownText);
    void Close();
};
}  // namespace Game
