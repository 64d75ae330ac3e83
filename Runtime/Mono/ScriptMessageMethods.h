#pragma once
// The script methods the engine calls by name: the fixed slots of the script method cache and the
// component messages sent to scripts. The script-level behaviour base lists, for every class
// registered below it, the ones that class declares, so that a message method declared without
// being registered (which the engine would never call) is reported at start-up:
//
//     class MonoBehaviour : public Behaviour {
//         MANAGED_CLASS(MonoBehaviour, Behaviour)
//     public:
//         template <class Derived>
//         static void ListDeclaredEngineMethods(std::vector<const char*>& declared) {
//             ListDeclaredScriptMessages<Derived>(declared);
//         }
//     };
//
// An overloaded method of one of these names is not seen (its address is ambiguous).
#include <vector>

#include "Platform/Managed/Registration.h"

#define SCRIPT_MESSAGE_METHODS(X)                                                                              \
    X(Update) X(LateUpdate) X(FixedUpdate) X(Awake) X(Start) X(Main) X(OnRenderObject) X(OnEnable) X(OnDisable) \
    X(OnDisableINTERNAL) X(OnRenderImage) X(OnDrawGizmos) X(OnGUI) X(OnValidate) X(OnSerializeNetworkView)     \
    X(OnNetworkInstantiate) X(OnDestroy) X(OnAudioFilterRead) X(OnDidApplyAnimationProperties)                  \
    X(OnTriggerEnter) X(OnTriggerExit) X(OnTriggerStay) X(OnCollisionEnter) X(OnCollisionExit)                  \
    X(OnCollisionStay) X(OnCollisionEnter2D) X(OnCollisionExit2D) X(OnCollisionStay2D) X(OnTriggerEnter2D)      \
    X(OnTriggerExit2D) X(OnTriggerStay2D) X(OnJointBreak) X(OnBeforeTransformParentChanged)                     \
    X(OnTransformParentChanged) X(OnTransformChildrenChanged) X(OnParticleCollision) X(OnBecameVisible)         \
    X(OnBecameInvisible) X(OnWillRenderObject) X(OnPreCull) X(OnPostRender) X(OnPreRender)                      \
    X(OnControllerColliderHit) X(OnAnimatorMove) X(OnAnimatorIK) X(OnServerInitialized) X(OnPlayerConnected)    \
    X(OnConnectedToServer) X(OnPlayerDisconnected) X(OnDisconnectedFromServer) X(OnFailedToConnect)             \
    X(OnFailedToConnectToMasterServer) X(OnDisconnectedFromMasterServer) X(OnMasterServerEvent)                 \
    X(OnLevelWasLoaded) X(OnApplicationPause) X(OnApplicationFocus) X(OnApplicationQuit) X(OnTerrainChanged)    \
    X(SetLightmapIndex) X(ShiftLightmapIndex) X(OnRectTransformRemoved) X(OnRectTransformDimensionsChange)      \
    X(OnCanvasGroupChanged) X(OnCanvasHierarchyChanged)

// Appends the names of the message methods that Derived itself declares.
template <class Derived>
void ListDeclaredScriptMessages(std::vector<const char*>& declared)
{
#define SCRIPT_MESSAGE_LIST_IF_DECLARED(name) MANAGED_LIST_IF_DECLARED(Derived, name, declared)
    SCRIPT_MESSAGE_METHODS(SCRIPT_MESSAGE_LIST_IF_DECLARED)
#undef SCRIPT_MESSAGE_LIST_IF_DECLARED
}

// Every name of the list above, in its order.
const std::vector<const char*>& GetScriptMessageMethodNames();
