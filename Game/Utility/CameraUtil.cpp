/*
 * Looks an object up by its tag and returns the camera component on it, registered as a
 * static-style class.
 */
#include "Game/Utility/CameraUtil.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::CameraUtil, Game::kGameImage, "", "CameraUtil")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(FindTaggedCamera);
}

namespace Game
{
managed::Ref<ZelvoEngine::Camera> CameraUtil::FindTaggedCamera()
{
    managed::Ref<ZelvoEngine::GameObject> tagged =
        ZelvoEngine::GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kInterfaceCameraTag));
    // With no tagged object the result is a null reference, so callers must test it.
    return tagged ? tagged->GetComponent<ZelvoEngine::Camera>() : managed::Ref<ZelvoEngine::Camera>();
}
}  // namespace Game
