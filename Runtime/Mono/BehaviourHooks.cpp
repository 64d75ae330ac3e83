/*
 * Keeps one process-wide copy of each hook set, with null members until a subsystem installs its
 * own. A setter copies the whole struct, so the caller's may be a temporary, and installing a
 * default-built set removes the feature again. A getter returns a reference to the live copy, so a
 * later set shows through references already held. Members are separate pointers, so a caller
 * tests the one it is about to call.
 */
#include "Runtime/Mono/BehaviourHooks.h"

namespace behaviourhooks_detail
{
BehaviourGUIHooks g_GUIHooks;
BehaviourCameraHooks g_CameraHooks;
BehaviourAudioHooks g_AudioHooks;
CoroutineDownloadHooks g_DownloadHooks;
CoroutineAsyncOperationHooks g_AsyncOperationHooks;
CollisionMessageHooks g_CollisionHooks;
}  // namespace behaviourhooks_detail

using namespace behaviourhooks_detail;

void SetBehaviourGUIHooks(const BehaviourGUIHooks& hooks) { g_GUIHooks = hooks; }
const BehaviourGUIHooks& GetBehaviourGUIHooks() { return g_GUIHooks; }
void SetBehaviourCameraHooks(const BehaviourCameraHooks& hooks) { g_CameraHooks = hooks; }
const BehaviourCameraHooks& GetBehaviourCameraHooks() { return g_CameraHooks; }
void SetBehaviourAudioHooks(const BehaviourAudioHooks& hooks) { g_AudioHooks = hooks; }
const BehaviourAudioHooks& GetBehaviourAudioHooks() { return g_AudioHooks; }
void SetCoroutineDownloadHooks(const CoroutineDownloadHooks& hooks) { g_DownloadHooks = hooks; }
const CoroutineDownloadHooks& GetCoroutineDownloadHooks() { return g_DownloadHooks; }
void SetCoroutineAsyncOperationHooks(const CoroutineAsyncOperationHooks& hooks) { g_AsyncOperationHooks = hooks; }
const CoroutineAsyncOperationHooks& GetCoroutineAsyncOperationHooks() { return g_AsyncOperationHooks; }
void SetCollisionMessageHooks(const CollisionMessageHooks& hooks) { g_CollisionHooks = hooks; }
const CollisionMessageHooks& GetCollisionMessageHooks() { return g_CollisionHooks; }
