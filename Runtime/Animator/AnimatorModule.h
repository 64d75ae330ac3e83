#pragma once
// The state-machine animation module: its engine classes (Avatar, RuntimeAnimatorController,
// AnimatorController, Animator) and the Animator's internal calls, as one entry of the engine's
// module list.

struct EngineModule;

const EngineModule& GetAnimatorEngineModule();
