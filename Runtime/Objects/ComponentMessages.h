#pragma once
// Component messages: static identifiers of the events that engine code sends
// to the components of a game object. Their indices are assigned at start-up
// (byte-wise name order) and exist only at run time.

#include <vector>

struct ComponentMessage
{
    const char* name = nullptr;              // also the name of the script method it calls
    const char* parameterTypeName = nullptr; // script-level type of an integer-coded parameter
    int messageIndex = -1;                   // -1 until indexed, and for ever when not indexed
    int parameterKind = 0;                   // MessageParameterKind or an engine class ID
    int options = 0;
};

enum ComponentMessageOptions
{
    kMessageToScripts = 1,
    kMessageNotIndexed = 2,
    kMessageNotToDisabled = 4,
};

// Fills the record (index -1) and appends it to the registration list.
void RegisterComponentMessage(ComponentMessage& message, const char* name, int options, int parameterKind,
                              const char* parameterTypeName);
// Registers the engine's messages; runs during static initialisation.
void InitComponentMessages();
// Frees the registration list (shutdown).
void CleanupComponentMessages();
// In registration order.
const std::vector<ComponentMessage*>& GetRegisteredComponentMessages();

extern ComponentMessage kOnTriggerEnter;
extern ComponentMessage kOnTriggerExit;
extern ComponentMessage kOnTriggerStay;
extern ComponentMessage kOnCollisionEnter;
extern ComponentMessage kOnCollisionExit;
extern ComponentMessage kOnCollisionStay;
extern ComponentMessage kOnCollisionEnter2D;
extern ComponentMessage kOnCollisionExit2D;
extern ComponentMessage kOnCollisionStay2D;
extern ComponentMessage kOnTriggerEnter2D;
extern ComponentMessage kOnTriggerExit2D;
extern ComponentMessage kOnTriggerStay2D;
extern ComponentMessage kOnJointBreak;
extern ComponentMessage kOnTransformChanged;
extern ComponentMessage kOnBeforeTransformParentChanged;
extern ComponentMessage kOnTransformParentChanged;
extern ComponentMessage kOnTransformChildrenChanged;
extern ComponentMessage kOnParticleCollision;
extern ComponentMessage kOnDidModifyMeshValidity;
extern ComponentMessage kOnDidModifyMeshDelete;
extern ComponentMessage kOnDidModifyMeshBounds;
extern ComponentMessage kOnDidModifyMesh;
extern ComponentMessage kOnLayersChanged;
extern ComponentMessage kOnDestroyedComponent;
extern ComponentMessage kOnDidAddComponent;
extern ComponentMessage kOnBecameVisible;
extern ComponentMessage kOnBecameInvisible;
extern ComponentMessage kOnWillRenderObject;
extern ComponentMessage kOnPreCull;
extern ComponentMessage kOnPostRender;
extern ComponentMessage kOnPreRender;
extern ComponentMessage kOnControllerColliderHit;
extern ComponentMessage kOnAnimatorMove;
extern ComponentMessage kOnAnimatorMoveBuiltin;
extern ComponentMessage kOnAnimatorIK;
extern ComponentMessage kForceRecreateCollider;
extern ComponentMessage kRecreateRigidBodyDependencies2D;
extern ComponentMessage kOnServerInitialized;
extern ComponentMessage kOnPlayerConnected;
extern ComponentMessage kOnConnectedToServer;
extern ComponentMessage kOnPlayerDisconnected;
extern ComponentMessage kOnDisconnectedFromServer;
extern ComponentMessage kOnFailedToConnect;
extern ComponentMessage kOnFailedToConnectToMasterServer;
extern ComponentMessage kOnDisconnectedFromMasterServer;
extern ComponentMessage kOnMasterServerEvent;
extern ComponentMessage kOnLevelWasLoaded;
extern ComponentMessage kOnApplicationPause;
extern ComponentMessage kOnApplicationFocus;
extern ComponentMessage kOnApplicationQuit;
extern ComponentMessage kOnTerrainChanged;
extern ComponentMessage kSetLightmapIndex;
extern ComponentMessage kShiftLightmapIndex;
extern ComponentMessage kOnDidModifyAnimatorController;
extern ComponentMessage kOnDidModifyMotion;
extern ComponentMessage kOnDidVelocityChange;
extern ComponentMessage kOnDidModifyAvatar;
extern ComponentMessage kOnRectTransformRemoved;
extern ComponentMessage kOnRectTransformDimensionsChange;
extern ComponentMessage kOnCanvasGroupChanged;
extern ComponentMessage kOnCanvasHierarchyChanged;
