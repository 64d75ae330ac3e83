/*
 * Answers whether this is a debug build, from the override or else the engine, and sends every
 * failed check through one replaceable function pointer.
 */
#include "Game/Utility/DebugUtil.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Debug.h"

MANAGED_REGISTER(Game::DebugUtil, Game::kGameImage, "", "DebugUtil")
{
    MANAGED_STATIC_FIELD(buildOverride);
    MANAGED_METHOD(IsDebugBuild);
    MANAGED_METHOD(AssertNotNull);
    MANAGED_METHOD(Fail);
    MANAGED_METHOD(Assert);
}

namespace Game
{
int32_t DebugUtil::buildOverride = -1;
void (*DebugUtil::breakHandler)() = &ZelvoEngine::Debug::Break;

bool DebugUtil::IsDebugBuild()
{
    // Any override from 0 up hides the engine's answer, and only 1 counts as debug.
    if (buildOverride >= 0)
        return buildOverride == 1;
    return ZelvoEngine::Debug::get_isDebugBuild();
}

bool DebugUtil::AssertNotNull(managed::Ref<ZelvoEngine::Object> object, managed::Ref<managed::String>)
{
    // The engine's own liveness test, not a plain null check on the reference.
    if (ZelvoEngine::Object::op_Implicit(object.Get()))
        return true;
    breakHandler();
    return false;
}

void DebugUtil::Fail(managed::Ref<managed::String>) { breakHandler(); }

void DebugUtil::Assert(bool condition)
{
    if (!condition)
        breakHandler();
}
}  // namespace Game
