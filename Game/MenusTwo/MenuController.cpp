/*
 * Puts a two-part animated object back to its rest pose and answers the menu's button presses. The
 * scores and awards buttons go through the shared AchievementReporter, while the other three each
 * pass their own address to WebLink. The button handlers and the reset do not depend on each
 * other.
 */
#include "Game/MenusTwo/MenuController.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/WebLink.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::MenuController, Game::kGameImage, "", "MenuController")
{
    MANAGED_FIELD(presentation);
    MANAGED_FIELD(presentationCounter);
    MANAGED_FIELD(moreGamesAddress);
    MANAGED_FIELD(compactMoreGamesAddress);
    MANAGED_FIELD(shareAddress);
    MANAGED_METHOD(ResetPresentation);
    MANAGED_METHOD(OnScoresButton);
    MANAGED_METHOD(OnAwardsButton);
    MANAGED_METHOD(OnMoreButton);
    MANAGED_METHOD(OnMoreButtonCompact);
    MANAGED_METHOD(OnShareButton);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;

namespace
{
void RewindAndStop(const Ref<ZelvoEngine::GameObject>& object)
{
    if (Ref<ZelvoEngine::Animation> animation = object->get_animation())
    {
        animation->Rewind();
        animation->Stop();
    }
}
}  // namespace

void MenuController::ResetPresentation()
{
    // The counter is cleared even when there is no presentation to reset.
    presentationCounter = 0;
    if (!presentation)
        return;
    Ref<Transform> root = presentation->get_transform();
    // The first part is looked up separately because it has an animation of its own to stop below,
    // besides the one on the root.
    Ref<Transform> first = root->Find(managed::String::FromUtf8(kFirstPart));
    // A part that is not found is skipped, and the other one is still turned back to its parent's
    // orientation.
    for (const char* name : {kFirstPart, kSecondPart})
        if (Ref<Transform> part = root->Find(managed::String::FromUtf8(name)))
            part->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    RewindAndStop(presentation);
    if (first)
        RewindAndStop(first->get_gameObject());
}

// The reporter forwards to the active platform service, which shows nothing while signed out.
void MenuController::OnScoresButton()
{
    // Asking whether the reporter exists first keeps a button press from calling get_Instance when
    // there is none; the press then does nothing.
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ShowLeaderboards();
}

void MenuController::OnAwardsButton()
{
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ShowAchievements();
}

void MenuController::OnMoreButton() { WebLink::Open(moreGamesAddress); }

void MenuController::OnMoreButtonCompact() { WebLink::Open(compactMoreGamesAddress); }

void MenuController::OnShareButton() { WebLink::Open(shareAddress); }
}  // namespace Game
