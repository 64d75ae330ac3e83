#pragma once
// MenuController: the menu's controller of its presentation object (a figure of two turning parts
// and its animations) and the receiver of the button row's messages. The restart of the
// presentation turns the two named parts back, clears the counter and rewinds and stops the
// animations. The scores and awards buttons show the platform's leaderboard and achievement screens;
// the more and share buttons open their authored web pages (http or https only).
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

    // The pages of the full and the compact set's more button and of the share button.
    managed::Ref<managed::String> moreGamesAddress;
    managed::Ref<managed::String> compactMoreGamesAddress;
    managed::Ref<managed::String> shareAddress;

    void ResetPresentation();
    void OnScoresButton();
    void OnAwardsButton();
    void OnMoreButton();
    void OnMoreButtonCompact();
    void OnShareButton();
};
}  // namespace Game
