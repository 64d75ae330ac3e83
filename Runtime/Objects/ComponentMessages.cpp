/*
 * Defines the engine's component messages and fills them in during static initialisation. A static
 * object calls InitComponentMessages, which passes each record to RegisterComponentMessage; that
 * sets its name, options and parameter and appends its address to one shared list. Other code
 * reads the list through GetRegisteredComponentMessages, and CleanupComponentMessages frees it. A
 * new message needs a definition here, an extern line in the header and a registration; without
 * the last it keeps a null name and never appears in the list.
 */
#include "Runtime/Objects/ComponentMessages.h"

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/MessageData.h"

// The registration list stores pointers to these records, so they have to outlive it, which
// globals do. Until they are registered they hold the header's defaults: null name, index -1,
// options 0.
ComponentMessage kOnTriggerEnter;
ComponentMessage kOnTriggerExit;
ComponentMessage kOnTriggerStay;
ComponentMessage kOnCollisionEnter;
ComponentMessage kOnCollisionExit;
ComponentMessage kOnCollisionStay;
ComponentMessage kOnCollisionEnter2D;
ComponentMessage kOnCollisionExit2D;
ComponentMessage kOnCollisionStay2D;
ComponentMessage kOnTriggerEnter2D;
ComponentMessage kOnTriggerExit2D;
ComponentMessage kOnTriggerStay2D;
ComponentMessage kOnJointBreak;
ComponentMessage kOnTransformChanged;
ComponentMessage kOnBeforeTransformParentChanged;
ComponentMessage kOnTransformParentChanged;
ComponentMessage kOnTransformChildrenChanged;
ComponentMessage kOnParticleCollision;
ComponentMessage kOnDidModifyMeshValidity;
ComponentMessage kOnDidModifyMeshDelete;
ComponentMessage kOnDidModifyMeshBounds;
ComponentMessage kOnDidModifyMesh;
ComponentMessage kOnLayersChanged;
ComponentMessage kOnDestroyedComponent;
ComponentMessage kOnDidAddComponent;
ComponentMessage kOnBecameVisible;
ComponentMessage kOnBecameInvisible;
ComponentMessage kOnWillRenderObject;
ComponentMessage kOnPreCull;
ComponentMessage kOnPostRender;
ComponentMessage kOnPreRender;
ComponentMessage kOnControllerColliderHit;
ComponentMessage kOnAnimatorMove;
ComponentMessage kOnAnimatorMoveBuiltin;
ComponentMessage kOnAnimatorIK;
ComponentMessage kForceRecreateCollider;
ComponentMessage kRecreateRigidBodyDependencies2D;
ComponentMessage kOnServerInitialized;
ComponentMessage kOnPlayerConnected;
ComponentMessage kOnConnectedToServer;
ComponentMessage kOnPlayerDisconnected;
ComponentMessage kOnDisconnectedFromServer;
ComponentMessage kOnFailedToConnect;
ComponentMessage kOnFailedToConnectToMasterServer;
ComponentMessage kOnDisconnectedFromMasterServer;
ComponentMessage kOnMasterServerEvent;
ComponentMessage kOnLevelWasLoaded;
ComponentMessage kOnApplicationPause;
ComponentMessage kOnApplicationFocus;
ComponentMessage kOnApplicationQuit;
ComponentMessage kOnTerrainChanged;
ComponentMessage kSetLightmapIndex;
ComponentMessage kShiftLightmapIndex;
ComponentMessage kOnDidModifyAnimatorController;
ComponentMessage kOnDidModifyMotion;
ComponentMessage kOnDidVelocityChange;
ComponentMessage kOnDidModifyAvatar;
ComponentMessage kOnRectTransformRemoved;
ComponentMessage kOnRectTransformDimensionsChange;
ComponentMessage kOnCanvasGroupChanged;
ComponentMessage kOnCanvasHierarchyChanged;

namespace componentmessages_detail
{
// Script-level type names for messages whose parameter travels as an integer. The records keep the
// pointer, so these need static lifetime.
const char kNetworkPlayerTypeName[] = "NetworkPlayer";
const char kNetworkDisconnectionTypeName[] = "NetworkDisconnection";
const char kNetworkConnectionErrorTypeName[] = "NetworkConnectionError";
const char kMasterServerEventTypeName[] = "MasterServerEvent";
const char kTerrainChangedFlagsTypeName[] = "TerrainChangedFlags";

// The pointer lives inside a function so that it is ready at the first call, even from a static
// initialiser in another source file, where the order of initialisation is not fixed. It is
// returned by reference so that callers can set or clear it.
std::vector<ComponentMessage*>*& RegistrationList()
{
    static std::vector<ComponentMessage*>* list = nullptr;
    return list;
}

// Initialised with a constant, so it is already false before any static constructor runs and can
// guard InitComponentMessages from the first call on.
bool gMessagesRegistered = false;

// Registers the messages before engine start-up.
struct ComponentMessagesStaticInit
{
    ComponentMessagesStaticInit() { InitComponentMessages(); }
} gComponentMessagesStaticInit;
}

using namespace componentmessages_detail;

// Overwrites the whole record. The two strings are kept as pointers and not copied, so they must
// stay valid as long as the message is used; literals and static arrays do.
void RegisterComponentMessage(ComponentMessage& message, const char* name, int options, int parameterKind,
                              const char* parameterTypeName)
{
    message.name = name;
    message.options = options;
    message.parameterKind = parameterKind;
    message.parameterTypeName = parameterTypeName;
    // Registering again drops an index assigned earlier, so indices have to be assigned after
    // registration.
    message.messageIndex = -1;
    if (RegistrationList() == nullptr)
        RegistrationList() = new std::vector<ComponentMessage*>();
    // Duplicates are not filtered: a message registered twice is listed twice.
    RegistrationList()->push_back(&message);
}

// Before the first registration and after the clean-up this gives an empty list, never a null one.
// The reference is to the live list, so it must not be kept across CleanupComponentMessages.
const std::vector<ComponentMessage*>& GetRegisteredComponentMessages()
{
    static const std::vector<ComponentMessage*> empty;
    return RegistrationList() ? *RegistrationList() : empty;
}

void CleanupComponentMessages()
{
    // Deleting null does nothing, so a second call is harmless. The message records themselves are
    // not touched and keep their names and indices.
    delete RegistrationList();
    RegistrationList() = nullptr;
    // Lets a later InitComponentMessages fill a new list.
    gMessagesRegistered = false;
}

// Does its work once until the next clean-up; further calls return at the flag, which keeps the
// list free of repeats. Since indices follow the names, the order of the lines below does not
// decide them.
void InitComponentMessages()
{
    if (gMessagesRegistered)
        return;
    gMessagesRegistered = true;
    // The options are a sum of ComponentMessageOptions bits: 1 means the message also goes to
    // scripts. The parameter kind here is an engine class ID, so the message carries an object of
    // that class.
    RegisterComponentMessage(kOnTriggerEnter, "OnTriggerEnter", 1, kColliderClassID, nullptr);
    RegisterComponentMessage(kOnTriggerExit, "OnTriggerExit", 1, kColliderClassID, nullptr);
    RegisterComponentMessage(kOnTriggerStay, "OnTriggerStay", 1, kColliderClassID, nullptr);
    // Collisions carry a parameter kind of their own instead of a class ID, and the 2D messages
    // use a separate one.
    RegisterComponentMessage(kOnCollisionEnter, "OnCollisionEnter", 1, kCollisionMessageParameter, nullptr);
    RegisterComponentMessage(kOnCollisionExit, "OnCollisionExit", 1, kCollisionMessageParameter, nullptr);
    RegisterComponentMessage(kOnCollisionStay, "OnCollisionStay", 1, kCollisionMessageParameter, nullptr);
    RegisterComponentMessage(kOnCollisionEnter2D, "OnCollisionEnter2D", 1, kCollision2DMessageParameter, nullptr);
    RegisterComponentMessage(kOnCollisionExit2D, "OnCollisionExit2D", 1, kCollision2DMessageParameter, nullptr);
    RegisterComponentMessage(kOnCollisionStay2D, "OnCollisionStay2D", 1, kCollision2DMessageParameter, nullptr);
    RegisterComponentMessage(kOnTriggerEnter2D, "OnTriggerEnter2D", 1, kCollider2DClassID, nullptr);
    RegisterComponentMessage(kOnTriggerExit2D, "OnTriggerExit2D", 1, kCollider2DClassID, nullptr);
    RegisterComponentMessage(kOnTriggerStay2D, "OnTriggerStay2D", 1, kCollider2DClassID, nullptr);
    RegisterComponentMessage(kOnJointBreak, "OnJointBreak", 1, kFloatMessageParameter, nullptr);
    // Options 0 leaves out the script bit, so this message stays within engine components. It
    // still gets an index, as only bit 2 prevents that.
    RegisterComponentMessage(kOnTransformChanged, "OnTransformChanged", 0, kIntMessageParameter, nullptr);
    RegisterComponentMessage(kOnBeforeTransformParentChanged, "OnBeforeTransformParentChanged", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnTransformParentChanged, "OnTransformParentChanged", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnTransformChildrenChanged, "OnTransformChildrenChanged", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnParticleCollision, "OnParticleCollision", 1, kGameObjectClassID, nullptr);
    RegisterComponentMessage(kOnDidModifyMeshValidity, "OnDidModifyMeshValidity", 0, kNoMessageParameter, nullptr);
    // Alone among the four mesh messages in carrying a parameter, the mesh.
    RegisterComponentMessage(kOnDidModifyMeshDelete, "OnDidModifyMeshDelete", 0, kMeshClassID, nullptr);
    RegisterComponentMessage(kOnDidModifyMeshBounds, "OnDidModifyMeshBounds", 0, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnDidModifyMesh, "OnDidModifyMesh", 0, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnLayersChanged, "OnLayersChanged", 0, kNoMessageParameter, nullptr);
    // The only message with option 2: it is listed but not indexed, so its index stays -1. Code
    // that uses the index as a position has to allow for that.
    RegisterComponentMessage(kOnDestroyedComponent, "OnDestroyedComponent", 2, kNoMessageParameter, nullptr);
    // Carries a component as its parameter and does not go to scripts.
    RegisterComponentMessage(kOnDidAddComponent, "OnDidAddComponent", 0, kComponentClassID, nullptr);
    RegisterComponentMessage(kOnBecameVisible, "OnBecameVisible", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnBecameInvisible, "OnBecameInvisible", 1, kNoMessageParameter, nullptr);
    // 5 is 1 + 4: sent to scripts, but not to disabled components. The camera messages below and
    // the two script-side animator messages use the same sum.
    RegisterComponentMessage(kOnWillRenderObject, "OnWillRenderObject", 5, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnPreCull, "OnPreCull", 5, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnPostRender, "OnPostRender", 5, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnPreRender, "OnPreRender", 5, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnControllerColliderHit, "OnControllerColliderHit", 1, kControllerColliderHitMessageParameter, nullptr);
    RegisterComponentMessage(kOnAnimatorMove, "OnAnimatorMove", 5, kNoMessageParameter, nullptr);
    // The engine-side partner of OnAnimatorMove: options 0 keeps it from scripts, and it has a
    // parameter kind of its own where the script message has none.
    RegisterComponentMessage(kOnAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", 0, kAnimatorMoveMessageParameter, nullptr);
    RegisterComponentMessage(kOnAnimatorIK, "OnAnimatorIK", 5, kIntMessageParameter, nullptr);
    RegisterComponentMessage(kForceRecreateCollider, "ForceRecreateCollider", 0, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kRecreateRigidBodyDependencies2D, "RecreateRigidBodyDependencies2D", 0, kRigidbody2DClassID, nullptr);
    // The parameter is sent as an integer, and the type name says which script-level type it
    // stands for. The network messages below follow the same pattern, except OnConnectedToServer,
    // which has no parameter.
    RegisterComponentMessage(kOnServerInitialized, "OnServerInitialized", 1, kIntMessageParameter, kNetworkPlayerTypeName);
    RegisterComponentMessage(kOnPlayerConnected, "OnPlayerConnected", 1, kIntMessageParameter, kNetworkPlayerTypeName);
    RegisterComponentMessage(kOnConnectedToServer, "OnConnectedToServer", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnPlayerDisconnected, "OnPlayerDisconnected", 1, kIntMessageParameter, kNetworkPlayerTypeName);
    RegisterComponentMessage(kOnDisconnectedFromServer, "OnDisconnectedFromServer", 1, kIntMessageParameter, kNetworkDisconnectionTypeName);
    RegisterComponentMessage(kOnFailedToConnect, "OnFailedToConnect", 1, kIntMessageParameter, kNetworkConnectionErrorTypeName);
    RegisterComponentMessage(kOnFailedToConnectToMasterServer, "OnFailedToConnectToMasterServer", 1, kIntMessageParameter, kNetworkConnectionErrorTypeName);
    RegisterComponentMessage(kOnDisconnectedFromMasterServer, "OnDisconnectedFromMasterServer", 1, kIntMessageParameter, kNetworkDisconnectionTypeName);
    RegisterComponentMessage(kOnMasterServerEvent, "OnMasterServerEvent", 1, kIntMessageParameter, kMasterServerEventTypeName);
    // An integer with no type name, so it has no special script-level type, unlike the network
    // messages above.
    RegisterComponentMessage(kOnLevelWasLoaded, "OnLevelWasLoaded", 1, kIntMessageParameter, nullptr);
    RegisterComponentMessage(kOnApplicationPause, "OnApplicationPause", 1, kBoolMessageParameter, nullptr);
    RegisterComponentMessage(kOnApplicationFocus, "OnApplicationFocus", 1, kBoolMessageParameter, nullptr);
    RegisterComponentMessage(kOnApplicationQuit, "OnApplicationQuit", 1, kNoMessageParameter, nullptr);
    // Here too the integer stands for a named script type, this time the terrain change flags.
    RegisterComponentMessage(kOnTerrainChanged, "OnTerrainChanged", 1, kIntMessageParameter, kTerrainChangedFlagsTypeName);
    RegisterComponentMessage(kSetLightmapIndex, "SetLightmapIndex", 1, kIntMessageParameter, nullptr);
    RegisterComponentMessage(kShiftLightmapIndex, "ShiftLightmapIndex", 1, kIntMessageParameter, nullptr);
    RegisterComponentMessage(kOnDidModifyAnimatorController, "OnDidModifyAnimatorController", 0, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnDidModifyMotion, "OnDidModifyMotion", 0, kNoMessageParameter, nullptr);
    // 4 without 1: engine components only, and not the disabled ones. No other message has this
    // combination. The parameter is a pointer to a vector and not a copy.
    RegisterComponentMessage(kOnDidVelocityChange, "OnDidVelocityChange", 4, kVector3PointerMessageParameter, nullptr);
    RegisterComponentMessage(kOnDidModifyAvatar, "OnDidModifyAvatar", 0, kNoMessageParameter, nullptr);
    // From here to the end the rect transform and canvas messages go to scripts and carry nothing,
    // so a receiver has to look up the new state itself.
    RegisterComponentMessage(kOnRectTransformRemoved, "OnRectTransformRemoved", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnRectTransformDimensionsChange, "OnRectTransformDimensionsChange", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnCanvasGroupChanged, "OnCanvasGroupChanged", 1, kNoMessageParameter, nullptr);
    RegisterComponentMessage(kOnCanvasHierarchyChanged, "OnCanvasHierarchyChanged", 1, kNoMessageParameter, nullptr);
}
