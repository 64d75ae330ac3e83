#pragma once
// MenuController: the menu's controller of its presentation object (a figure of two turning parts
// and its animations). Only the restart of that presentation lives here: the two named parts turn
// back, the counter clears and the animations rewind and stop.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MenuController : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuController, ZelvoEngine::MonoBehaviour)
public:
    // The object the button row finds the controller on.
    static constexpr const char* kObjectName = "MenuController";
    static constexpr const char* kFirstPart = "PartA";
    static constexpr const char* kSecondPart = "PartB";

    managed::Ref<ZelvoEngine::GameObject> presentation;
    int32_t presentationCounter = 0;

    void ResetPresentation();
};
}  // namespace Game
