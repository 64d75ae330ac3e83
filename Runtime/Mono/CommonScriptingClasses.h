#pragma once
// The script-level classes and methods that engine code needs again and again, looked up once by
// name when the script manager is loaded (FillCommonScriptingClasses) and read directly from then
// on. A missing entry stays null: the code that reads it treats null as the absence of that
// feature. Engine entries come from the engine assembly (namespace "ZelvoEngine"), the others
// from the core library.
#include "Runtime/Mono/ScriptingTypes.h"

struct CommonScriptingClasses
{
    // Engine classes.
    managed::Class* monoBehaviour = nullptr;
    managed::Class* component = nullptr;
    managed::Class* scriptableObject = nullptr;
    managed::Class* vector2 = nullptr;
    managed::Class* vector3 = nullptr;
    managed::Class* vector4 = nullptr;
    managed::Class* rect = nullptr;
    managed::Class* rectOffset = nullptr;
    managed::Class* quaternion = nullptr;
    managed::Class* matrix4x4 = nullptr;
    managed::Class* bounds = nullptr;
    managed::Class* resolution = nullptr;
    managed::Class* particle = nullptr;
    managed::Class* color = nullptr;
    managed::Class* color32 = nullptr;
    managed::Class* raycastHit = nullptr;
    managed::Class* raycastHit2D = nullptr;
    managed::Class* animationState = nullptr;
    managed::Class* collider = nullptr;
    managed::Class* camera = nullptr;
    managed::Class* renderTexture = nullptr;
    managed::Class* layerMask = nullptr;
    managed::Class* waitForSeconds = nullptr;
    managed::Class* waitForFixedUpdate = nullptr;
    managed::Class* waitForEndOfFrame = nullptr;
    managed::Class* characterInfo = nullptr;
    ScriptingMethodRef fontInvokeTextureRebuilt;
    managed::Class* www = nullptr;
    managed::Class* mesh = nullptr;
    managed::Class* coroutine = nullptr;
    managed::Class* collision = nullptr;
    managed::Class* contactPoint = nullptr;
    managed::Class* controllerColliderHit = nullptr;
    managed::Class* collision2D = nullptr;
    managed::Class* contactPoint2D = nullptr;
    managed::Class* engineObject = nullptr;  // "ZelvoEngine" "Object"
    managed::Class* event = nullptr;
    managed::Class* serializeField = nullptr;

    // Attributes.
    managed::Class* serializePrivateVariables = nullptr;
    managed::Class* hideInInspector = nullptr;
    managed::Class* formerlySerializedAs = nullptr;

    // Script serialization callbacks.
    managed::Class* serializationCallbackReceiver = nullptr;
    const managed::Method* onBeforeSerialize = nullptr;
    const managed::Method* onAfterDeserialize = nullptr;

    // Networking and other engine classes.
    managed::Class* rpc = nullptr;
    managed::Class* hostData = nullptr;
    managed::Class* bitStream = nullptr;
    managed::Class* networkPlayer = nullptr;
    managed::Class* networkViewID = nullptr;
    managed::Class* networkMessageInfo = nullptr;
    managed::Class* guiStyle = nullptr;
    managed::Class* textGenerator = nullptr;
    managed::Class* animationCurve = nullptr;
    managed::Class* boneWeight = nullptr;
    managed::Class* terrain = nullptr;
    managed::Class* detailPrototype = nullptr;
    managed::Class* treePrototype = nullptr;
    managed::Class* treeInstance = nullptr;
    managed::Class* splatPrototype = nullptr;
    managed::Class* animationEvent = nullptr;
    managed::Class* assetBundleRequest = nullptr;
    managed::Class* resourceRequest = nullptr;
    managed::Class* asyncOperation = nullptr;
    managed::Class* assetBundleCreateRequest = nullptr;
    managed::Class* cacheIndex = nullptr;
    managed::Class* cachedFile = nullptr;
    managed::Class* keyframe = nullptr;
    managed::Class* eventSecond = nullptr;  // "Event" again
    managed::Class* imageEffectOpaque = nullptr;
    managed::Class* imageEffectTransformsToLDR = nullptr;

    // Core library classes.
    managed::Class* iEnumerator = nullptr;
    managed::Class* systemObject = nullptr;
    managed::Class* systemString = nullptr;
    managed::Class* int32 = nullptr;
    managed::Class* int64 = nullptr;
    managed::Class* single = nullptr;
    managed::Class* systemDouble = nullptr;
    managed::Class* byte = nullptr;
    managed::Class* intPtr = nullptr;
    managed::Class* uInt16 = nullptr;
    managed::Class* uInt32 = nullptr;
    managed::Class* int16 = nullptr;
    managed::Class* boolean = nullptr;
    managed::Class* multicastDelegate = nullptr;

    // Utility methods.
    ScriptingMethodRef getRequiredComponents;
    ScriptingMethodRef getParentTypeDisallowingMultipleInclusion;
    ScriptingMethodRef invokeMember;
    ScriptingMethodRef invokeStatic;
    ScriptingMethodRef checkIsEditorScript;
    ScriptingMethodRef extractStackTrace;
    ScriptingMethodRef extractStringFromExceptionInternal;
    ScriptingMethodRef postprocessStacktrace;
    ScriptingMethodRef iEnumeratorMoveNext;
    ScriptingMethodRef callLogCallback;
    ScriptingMethodRef iEnumeratorGetCurrent;
    ScriptingMethodRef iDisposableDispose;
    ScriptingMethodRef beginGUI;
    ScriptingMethodRef endGUI;
    ScriptingMethodRef callWindowDelegate;
    ScriptingMethodRef makeMasterEventCurrent;
    ScriptingMethodRef doSendMouseEvents;
    ScriptingMethodRef setProjectFolder;

    managed::Class* systemEnum = nullptr;
    managed::Class* floatSingleArray = nullptr;  // System.Single[]

    // Value types of the graphics, animation and UI interfaces.
    managed::Class* gradient = nullptr;
    managed::Class* gradientColorKey = nullptr;
    managed::Class* gradientAlphaKey = nullptr;
    managed::Class* proceduralPropertyDescription = nullptr;
    managed::Class* animatorStateInfo = nullptr;
    managed::Class* animatorTransitionInfo = nullptr;
    managed::Class* animationInfo = nullptr;
    managed::Class* skeletonBone = nullptr;
    managed::Class* humanBone = nullptr;
    managed::Class* uiVertex = nullptr;
    managed::Class* uiCharInfo = nullptr;
    managed::Class* uiLineInfo = nullptr;

    // Game Center records.
    managed::Class* gameCenterPlatform = nullptr;
    managed::Class* gcAchievementData = nullptr;
    managed::Class* gcAchievementDescriptionData = nullptr;
    managed::Class* gcScoreData = nullptr;
    managed::Class* gcUserProfileData = nullptr;

    // Platform classes and callbacks.
    managed::Class* webCamDevice = nullptr;
    managed::Class* display = nullptr;
    ScriptingMethodRef recreateDisplayList;
    ScriptingMethodRef fireDisplaysUpdated;
    managed::Class* adBannerView = nullptr;
    managed::Class* adInterstitialAd = nullptr;
    ScriptingMethodRef fireBannerWasClicked;
    ScriptingMethodRef fireBannerWasLoaded;
    ScriptingMethodRef fireInterstitialWasLoaded;
    managed::Class* localNotification = nullptr;
    managed::Class* remoteNotification = nullptr;
};

// Fills every entry in the documented order. The entries that are not silent and that no assembly
// holds are printed at the end, one line per assembly naming them all: classes of subsystems not
// built yet are expected there, and one error per class would bury the real ones.
void FillCommonScriptingClasses(CommonScriptingClasses& common);

// FindClassInAssemblies, logging "Unable to find type [assembly]namespace.name" when not found.
managed::Class* FindCommonClass(const char* assemblyName, const char* nameSpace, const char* name);
// FindMethodByClassNames without filter, logging "Unable to find method ..." when not found.
ScriptingMethodRef FindCommonMethod(const char* assemblyName, const char* nameSpace, const char* className,
                                    const char* methodName);
