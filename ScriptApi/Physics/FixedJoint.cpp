/*
 * Registers FixedJoint under its script name, adding no fields or methods.
 */
#include "ScriptApi/Physics/FixedJoint.h"

MANAGED_REGISTER(ZelvoEngine::FixedJoint, ZelvoEngine::kEngineImage, "ZelvoEngine", "FixedJoint") {}
