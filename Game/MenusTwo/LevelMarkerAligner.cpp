/*
 * On start this moves its own object to the left edge of the level grid and then sends a UI event
 * if its level is completed. The two steps do not depend on one another: without a grid or a
 * camera the marker stays where it is but can still report.
 */
#include "Game/MenusTwo/LevelMarkerAligner.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/Levels/LevelProgress.h"
// The grid's header needs the page dot class whole.
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/Utility/CameraUtil.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LevelMarkerAligner, Game::kGameImage, "", "LevelMarkerAligner")
{
    MANAGED_FIELD(levelNumber);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Align);
    MANAGED_METHOD(Report);
}

namespace Game
{
using managed::Ref;

void LevelMarkerAligner::Start()
{
    Align();
    Report();
}

void LevelMarkerAligner::Align()
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kGridObjectName));
    Ref<LevelGridScreen> grid = holder ? holder->GetComponent<LevelGridScreen>() : nullptr;
    if (!grid)
        return;
    // The grid finds its camera in its own Start, which may come after this one.
    if (!grid->camera)
        grid->camera = CameraUtil::FindTaggedCamera();
    if (!grid->camera)
        return;
    Ref<ZelvoEngine::Transform> own = get_transform();
    // Just x is replaced, so the height and depth set in the scene survive the alignment.
    ZelvoEngine::Vector3 position = own->get_localPosition();
    position.x = grid->GetGridLeftEdge();
    own->set_localPosition(position);
}

void LevelMarkerAligner::Report()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<GameDataRegistry> data = LevelContext::GetGameData();
    // Missing game data leaves this null, and the test below then ends the report quietly.
    Ref<GameDataRegistry::Episodes> episodes = data ? data->get_Episodes() : nullptr;
    if (levelNumber <= 0 || !context || !episodes)
        return;
    // A number past the episode's levels (scene data) names no level.
    const int32_t episode = context->get_EpisodeIndex();
    // The episode is checked before its content is read. levelNumber counts from 1, so in an
    // episode of 15 levels 15 still passes and 16 returns.
    if (episode < 0 || episode >= episodes->get_Count() || levelNumber > episodes->get_Item(episode)->content->get_Count())
        return;
    // The progress lookup takes a zero-based index, so level 1 asks for index 0.
    if (LevelProgress::IsLevelCompleted(episode, levelNumber - 1))
        TypedEventHub<UiEvent>::Send(UiEvent(kLevelDoneEvent));
}
}  // namespace Game
