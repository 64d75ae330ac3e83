#pragma once
// The game's script classes on the scripting engine with the 3D physics, started once per process
// without the player: the engine and game assemblies, the physics and time managers, and the game's
// tags and layers. Fixed steps are taken by hand: the game's per-frame messages and the physics step
// are called directly, so a caller can time them apart.
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"

namespace gamemachine
{
void StartGameMachineOnce();

// A new game object at the root, with a box collider when asked.
managed::Ref<ZelvoEngine::GameObject> MakeObject(const char* name, bool withBox);

// A new contraption on a root object of its own.
managed::Ref<Game::Contraption> MakeContraption();

// A static ground box of that width, its top at y = top.
managed::Ref<ZelvoEngine::GameObject> MakeGround(float width, float top);

// One fixed step of the physics at 1/50 s.
void StepPhysics();

// The game's per-frame work for a running contraption: its own Update, then every live part's.
void UpdateGame(Game::Contraption& contraption);

// Destroys the object now, with its children.
void DestroyNow(const managed::Ref<ZelvoEngine::GameObject>& object);
}  // namespace gamemachine
