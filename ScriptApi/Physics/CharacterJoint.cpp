/*
 * Registers CharacterJoint under its script name, adding no fields or methods.
 */
#include "ScriptApi/Physics/CharacterJoint.h"

MANAGED_REGISTER(ZelvoEngine::CharacterJoint, ZelvoEngine::kEngineImage, "ZelvoEngine", "CharacterJoint") {}
