#include "Game/MenusTwo/MenuCamera.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::MenuCamera, Game::kGameImage, "", "MenuCamera")
{
    MANAGED_FIELD(Ready);
    MANAGED_FIELD(Focus);
    MANAGED_METHOD(IsReady);
    MANAGED_METHOD(FocusOn);
}

namespace Game
{
void MenuCamera::FocusOn(managed::Ref<ZelvoEngine::Transform> target)
{
    Focus = target;
    const ZelvoEngine::Vector3 at = target->get_position();
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    transform->set_position(ZelvoEngine::Vector3(at.x, at.y, transform->get_position().z));
}
}  // namespace Game
