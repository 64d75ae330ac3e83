/*
 * Registers the managed class under the engine assembly's name; the empty body adds no methods to
 * it.
 */
#include "ScriptApi/Physics/Rigidbody2D.h"

#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::Rigidbody2D, kEngineAssemblyName, "ZelvoEngine", "Rigidbody2D") {}
