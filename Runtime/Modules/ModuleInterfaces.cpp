/*
 * One global pointer per module interface links callers to modules without either including the
 * other's implementation. A module sets its slot, callers fetch it and test for null, and setting
 * null empties it again.
 */
#include "Runtime/Modules/ModuleInterfaces.h"

namespace moduleinterfaces_detail
{
// Constant initialisation makes the slots null before any constructor of a static object runs, so
// a module may publish itself from one.
IAudio* g_Audio = nullptr;
IPhysics* g_Physics = nullptr;
IRaycast* g_Raycast = nullptr;
ITerrainManager* g_Terrain = nullptr;
IPhysics2D* g_Physics2D = nullptr;
IAnimation* g_Animation = nullptr;
IAnimationStateNetworkProvider* g_AnimationStates = nullptr;
}  // namespace moduleinterfaces_detail

using namespace moduleinterfaces_detail;

IAudio* GetIAudio() { return g_Audio; }
// The slot takes no ownership: a module must outlive its stay here.
void SetIAudio(IAudio* audio) { g_Audio = audio; }
IPhysics* GetIPhysics() { return g_Physics; }
void SetIPhysics(IPhysics* physics) { g_Physics = physics; }
IRaycast* GetIRaycast() { return g_Raycast; }
void SetIRaycast(IRaycast* raycast) { g_Raycast = raycast; }
ITerrainManager* GetITerrainManager() { return g_Terrain; }
void SetITerrainManager(ITerrainManager* terrain) { g_Terrain = terrain; }
IPhysics2D* GetIPhysics2D() { return g_Physics2D; }
void SetIPhysics2D(IPhysics2D* physics2D) { g_Physics2D = physics2D; }
IAnimation* GetIAnimation() { return g_Animation; }
void SetIAnimation(IAnimation* animation) { g_Animation = animation; }
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return g_AnimationStates; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { g_AnimationStates = provider; }
