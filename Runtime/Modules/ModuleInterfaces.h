#pragma once
// The process-wide interface slots through which optional modules publish
// themselves. Each slot is empty at program start; a setter stores what it is
// given (null clears it) and a getter returns it. A caller reads the slot once,
// tests it and calls through it: an empty slot means the module is absent.
// The interfaces other than IAudio and IAnimationStateNetworkProvider are
// declared by their modules.

class IAudio;
class IPhysics;
class IRaycast;
class ITerrainManager;
class IPhysics2D;
class IAnimation;
class IAnimationStateNetworkProvider;

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrain);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* physics2D);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
