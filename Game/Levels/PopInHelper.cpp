/*
 * Stores the objects of a pop-in and shrinks the first to nothing, ready to be scaled up later.
 */
#include "Game/Levels/PopInHelper.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PopInHelper, Game::kGameImage, "", "PopInHelper")
{
    builder.Sealed();
    MANAGED_FIELD(target);
    MANAGED_FIELD(second);
    MANAGED_FIELD(third);
    MANAGED_FIELD(callback).NotSerialized();
    MANAGED_METHOD(SetCallback);
}

namespace Game
{
PopInHelper::PopInHelper(managed::Ref<ZelvoEngine::GameObject> target_, managed::Ref<ZelvoEngine::GameObject> second_,
                         managed::Ref<ZelvoEngine::GameObject> third_)
    : target(std::move(target_)), second(std::move(second_)), third(std::move(third_))
{
    // The target must not be null, as it is dereferenced at once; second and third are only stored
    // and may be null here.
    target->get_transform()->set_localScale(ZelvoEngine::Vector3(0, 0, 0));
}
}  // namespace Game
