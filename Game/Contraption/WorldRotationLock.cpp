/*
 * Sets the rotation again in each Update, which cancels any turn a parent passed on since the last
 * one.
 */
#include "Game/Contraption/WorldRotationLock.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::WorldRotationLock, Game::kGameImage, "", "WorldRotationLock") { MANAGED_METHOD(Update); }

namespace Game
{
void WorldRotationLock::Update() { get_transform()->set_rotation(ZelvoEngine::Quaternion::get_identity()); }
}  // namespace Game
