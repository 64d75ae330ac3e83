/*
 * Fills the table of managed classes and methods that native code refers to, finding most of them
 * by assembly, namespace and name. A reporting lookup notes a name it cannot find, while a silent
 * one just leaves the entry empty. During the fill g_Missing points at a collector, so misses are
 * gathered and printed as one line per assembly; at other times the same reporting lookups log an
 * error for each miss. A miss does not stop the fill, so code that uses an entry has to allow for
 * an empty one.
 */
#include "Runtime/Mono/CommonScriptingClasses.h"

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace commonscriptingclasses_detail
{
// What FillCommonScriptingClasses found missing, by assembly in the order first met; null outside it.
struct MissingNames
{
    // A vector of pairs keeps the order in which assemblies were first met, which a sorted map
    // would lose. The fill records misses for two assemblies, so the linear search stays short.
    std::vector<std::pair<std::string, std::vector<std::string>>> byAssembly;

    void Add(const char* assembly, std::string name)
    {
        // Comparing a std::string with a C string compares the text, so equal names from different
        // literals share one entry.
        for (auto& entry : byAssembly)
            if (entry.first == assembly)
            {
                // Names are not checked for duplicates: Event is looked up for both event and
                // eventSecond, so if it is missing it is listed and counted twice.
                entry.second.push_back(std::move(name));
                return;
            }
        byAssembly.push_back({assembly, {std::move(name)}});
    }
    // Prints nothing when nothing was missing, since byAssembly then has no entries.
    void Print() const
    {
        for (const auto& [assembly, names] : byAssembly)
        {
            std::string list;
            // The separator goes in front of each name but the first, so the names A and B become
            // "A, B" with nothing trailing.
            for (const std::string& name : names)
                list += (list.empty() ? "" : ", ") + name;
            ConsolePrintf("[%s] lacks %zu script classes and methods: %s\n", assembly.c_str(), names.size(),
                          list.c_str());
        }
    }
};
// Points at a local of FillCommonScriptingClasses, so it has to be null again before that function
// returns.
MissingNames* g_Missing = nullptr;

constexpr const char* kEngineNamespace = "ZelvoEngine";
constexpr const char* kCorlibAssembly = "mscorlib.dll";
constexpr const char* kGameCenterNamespace = "ZelvoEngine.SocialPlatforms.GameCenter";

// The reporting lookup for the engine's main namespace: a miss during the fill goes to the
// collector and the entry becomes null.
managed::Class* Engine(const char* name)
{
    return FindCommonClass(kEngineAssemblyName, kEngineNamespace, name);
}

// Goes round FindCommonClass, so a missing class leaves a null entry and no message. It suits
// classes that a build may lack; where an absence should show in the log, Engine is the one to
// use.
managed::Class* EngineSilent(const char* name)
{
    return FindClassInAssemblies(kEngineAssemblyName, kEngineNamespace, name);
}

// Takes the class by name and looks it up afresh, so it does not depend on the class entry having
// been filled before.
ScriptingMethodRef EngineMethod(const char* className, const char* methodName)
{
    return FindCommonMethod(kEngineAssemblyName, kEngineNamespace, className, methodName);
}

// The silent counterpart of EngineMethod: an empty ref is the only sign of a miss.
ScriptingMethodRef EngineMethodSilent(const char* className, const char* methodName)
{
    return FindMethodByClassNames(kEngineAssemblyName, kEngineNamespace, className, methodName, 0);
}

managed::Class* System(const char* name)
{
    return FindCommonClass(kCorlibAssembly, "System", name);
}

void FillEngineClasses(CommonScriptingClasses& c)
{
    c.monoBehaviour = Engine("MonoBehaviour");
    c.component = Engine("Component");
    c.scriptableObject = Engine("ScriptableObject");
    c.vector2 = Engine("Vector2");
    c.vector3 = Engine("Vector3");
    c.vector4 = Engine("Vector4");
    c.rect = Engine("Rect");
    c.rectOffset = Engine("RectOffset");
    c.quaternion = Engine("Quaternion");
    c.matrix4x4 = Engine("Matrix4x4");
    c.bounds = Engine("Bounds");
    c.resolution = Engine("Resolution");
    c.particle = Engine("Particle");
    c.color = Engine("Color");
    c.color32 = Engine("Color32");
    // These four are silent, so a build without the physics or animation types fills the table
    // with no message; code that uses them has to expect null.
    c.raycastHit = EngineSilent("RaycastHit");
    c.raycastHit2D = EngineSilent("RaycastHit2D");
    c.animationState = EngineSilent("AnimationState");
    c.collider = EngineSilent("Collider");
    c.camera = Engine("Camera");
    c.renderTexture = Engine("RenderTexture");
    c.layerMask = Engine("LayerMask");
    c.waitForSeconds = Engine("WaitForSeconds");
    c.waitForFixedUpdate = Engine("WaitForFixedUpdate");
    c.waitForEndOfFrame = Engine("WaitForEndOfFrame");
    c.characterInfo = Engine("CharacterInfo");
    // The first method entry in the table: it holds a ScriptingMethodRef, which is tested by its
    // bool conversion and not against null.
    c.fontInvokeTextureRebuilt = EngineMethod("Font", "InvokeTextureRebuilt_Internal");
    c.www = EngineSilent("WWW");
    c.mesh = EngineSilent("Mesh");
    c.coroutine = Engine("Coroutine");
    c.collision = EngineSilent("Collision");
    c.contactPoint = EngineSilent("ContactPoint");
    c.controllerColliderHit = EngineSilent("ControllerColliderHit");
    c.collision2D = EngineSilent("Collision2D");
    c.contactPoint2D = EngineSilent("ContactPoint2D");
    // This is the engine's own Object; the runtime's System.Object goes into systemObject.
    c.engineObject = Engine("Object");
    c.event = Engine("Event");
    c.serializeField = Engine("SerializeField");
}

void FillAttributesAndCallbacks(CommonScriptingClasses& c)
{
    MonoManager& manager = GetMonoManager();
    c.serializePrivateVariables = manager.GetEngineClassByName("SerializePrivateVariables", false);
    c.hideInInspector = manager.GetEngineClassByName("HideInInspector", false);
    // This attribute lies in ZelvoEngine.Serialization, so its namespace is passed, which the two
    // lookups above do without.
    c.formerlySerializedAs = manager.GetEngineClass("FormerlySerializedAsAttribute", "ZelvoEngine.Serialization", true);

    c.serializationCallbackReceiver = Engine("ISerializationCallbackReceiver");
    // These two entries keep just the method member, while the other method entries of the table
    // keep the whole ref.
    c.onBeforeSerialize = EngineMethod("ISerializationCallbackReceiver", "OnBeforeSerialize").method;
    c.onAfterDeserialize = EngineMethod("ISerializationCallbackReceiver", "OnAfterDeserialize").method;
}

void FillOtherEngineClasses(CommonScriptingClasses& c)
{
    // The networking types are looked up silently, as are the terrain types further down.
    c.rpc = EngineSilent("RPC");
    c.hostData = EngineSilent("HostData");
    c.bitStream = EngineSilent("BitStream");
    c.networkPlayer = EngineSilent("NetworkPlayer");
    c.networkViewID = EngineSilent("NetworkViewID");
    c.networkMessageInfo = EngineSilent("NetworkMessageInfo");
    c.guiStyle = Engine("GUIStyle");
    c.textGenerator = Engine("TextGenerator");
    c.animationCurve = Engine("AnimationCurve");
    c.boneWeight = Engine("BoneWeight");
    c.terrain = EngineSilent("Terrain");
    c.detailPrototype = EngineSilent("DetailPrototype");
    c.treePrototype = EngineSilent("TreePrototype");
    c.treeInstance = EngineSilent("TreeInstance");
    c.splatPrototype = EngineSilent("SplatPrototype");
    c.animationEvent = Engine("AnimationEvent");
    c.assetBundleRequest = Engine("AssetBundleRequest");
    c.resourceRequest = EngineSilent("ResourceRequest");
    c.asyncOperation = Engine("AsyncOperation");
    c.assetBundleCreateRequest = Engine("AssetBundleCreateRequest");
    c.cacheIndex = Engine("CacheIndex");
    c.cachedFile = EngineSilent("CachedFile");
    c.keyframe = Engine("Keyframe");
    // The same class as c.event under a second entry; filling one does not fill the other, so both
    // assignments are needed.
    c.eventSecond = Engine("Event");
    c.imageEffectOpaque = EngineSilent("ImageEffectOpaque");
    c.imageEffectTransformsToLDR = EngineSilent("ImageEffectTransformsToLDR");
}

void FillCorlibClasses(CommonScriptingClasses& c)
{
    // IEnumerator lies in System.Collections, outside the namespace that System() assumes, so it
    // is looked up in full.
    c.iEnumerator = FindCommonClass(kCorlibAssembly, "System.Collections", "IEnumerator");
    c.systemObject = System("Object");
    c.systemString = System("String");
    // These are the runtime's type names, not C# keywords: Int64 is long, Single is float and
    // UInt16 is ushort.
    c.int32 = System("Int32");
    c.int64 = System("Int64");
    c.single = System("Single");
    c.systemDouble = System("Double");
    c.byte = System("Byte");
    c.intPtr = System("IntPtr");
    c.uInt16 = System("UInt16");
    c.uInt32 = System("UInt32");
    c.int16 = System("Int16");
    c.boolean = System("Boolean");
    c.multicastDelegate = System("MulticastDelegate");
}

void FillUtilityMethods(CommonScriptingClasses& c)
{
    c.getRequiredComponents = EngineMethod("AttributeHelperEngine", "GetRequiredComponents");
    c.getParentTypeDisallowingMultipleInclusion =
        EngineMethod("AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion");
    c.invokeMember = EngineMethod("SetupCoroutine", "InvokeMember");
    c.invokeStatic = EngineMethod("SetupCoroutine", "InvokeStatic");
    c.checkIsEditorScript = EngineMethod("AttributeHelperEngine", "CheckIsEditorScript");
    c.extractStackTrace = EngineMethod("StackTraceUtility", "ExtractStackTrace");
    c.extractStringFromExceptionInternal = EngineMethod("StackTraceUtility", "ExtractStringFromExceptionInternal");
    c.postprocessStacktrace = EngineMethod("StackTraceUtility", "PostprocessStacktrace");
    // This is the interface's own method, which has no body; a call has to be dispatched to the
    // implementation in the enumerator's class. The same holds for get_Current and Dispose below.
    c.iEnumeratorMoveNext = FindCommonMethod(kCorlibAssembly, "System.Collections", "IEnumerator", "MoveNext");
    c.callLogCallback = EngineMethod("Application", "CallLogCallback");
    // The getter behind the Current property; as a method it is found under get_Current and not
    // under the property's plain name.
    c.iEnumeratorGetCurrent = FindCommonMethod(kCorlibAssembly, "System.Collections", "IEnumerator", "get_Current");
    c.iDisposableDispose = FindCommonMethod(kCorlibAssembly, "System", "IDisposable", "Dispose");
    c.beginGUI = EngineMethod("GUIUtility", "BeginGUI");
    c.endGUI = EngineMethod("GUIUtility", "EndGUI");
    c.callWindowDelegate = EngineMethod("GUI", "CallWindowDelegate");
    c.makeMasterEventCurrent = EngineMethod("Event", "Internal_MakeMasterEventCurrent");
    c.doSendMouseEvents = EngineMethod("SendMouseEvents", "DoSendMouseEvents");
    c.setProjectFolder = EngineMethod("StackTraceUtility", "SetProjectFolder");

    c.systemEnum = System("Enum");
    // Derived from c.single, so FillCorlibClasses has to run first. If Single was not found, the
    // entry stays null and no array class of a null element is asked for.
    c.floatSingleArray = c.single != nullptr ? ScriptingArrayClass(c.single) : nullptr;
}

void FillValueTypesAndPlatform(CommonScriptingClasses& c)
{
    c.gradient = Engine("Gradient");
    c.gradientColorKey = Engine("GradientColorKey");
    c.gradientAlphaKey = Engine("GradientAlphaKey");
    c.proceduralPropertyDescription = EngineSilent("ProceduralPropertyDescription");
    c.animatorStateInfo = Engine("AnimatorStateInfo");
    c.animatorTransitionInfo = Engine("AnimatorTransitionInfo");
    c.animationInfo = EngineSilent("AnimationInfo");
    c.skeletonBone = Engine("SkeletonBone");
    c.humanBone = Engine("HumanBone");
    c.uiVertex = Engine("UIVertex");
    c.uiCharInfo = Engine("UICharInfo");
    c.uiLineInfo = Engine("UILineInfo");

    // The Game Center types have a namespace of their own, which Engine() does not search. No
    // platform condition surrounds them, so they are reported when missing on any platform.
    c.gameCenterPlatform = FindCommonClass(kEngineAssemblyName, kGameCenterNamespace, "GameCenterPlatform");
    c.gcAchievementData = FindCommonClass(kEngineAssemblyName, kGameCenterNamespace, "GcAchievementData");
    c.gcAchievementDescriptionData =
        FindCommonClass(kEngineAssemblyName, kGameCenterNamespace, "GcAchievementDescriptionData");
    c.gcScoreData = FindCommonClass(kEngineAssemblyName, kGameCenterNamespace, "GcScoreData");
    c.gcUserProfileData = FindCommonClass(kEngineAssemblyName, kGameCenterNamespace, "GcUserProfileData");

    c.webCamDevice = EngineSilent("WebCamDevice");
    c.display = Engine("Display");
    c.recreateDisplayList = EngineMethod("Display", "RecreateDisplayList");
    c.fireDisplaysUpdated = EngineMethod("Display", "FireDisplaysUpdated");
    c.adBannerView = EngineSilent("ADBannerView");
    c.adInterstitialAd = EngineSilent("ADInterstitialAd");
    // Silent like their classes: with the reporting form, a build without the two ad classes would
    // list three missing methods that it was never meant to have.
    c.fireBannerWasClicked = EngineMethodSilent("ADBannerView", "FireBannerWasClicked");
    c.fireBannerWasLoaded = EngineMethodSilent("ADBannerView", "FireBannerWasLoaded");
    c.fireInterstitialWasLoaded = EngineMethodSilent("ADInterstitialAd", "FireInterstitialWasLoaded");
    c.localNotification = EngineSilent("LocalNotification");
    c.remoteNotification = EngineSilent("RemoteNotification");
}
}  // namespace commonscriptingclasses_detail

using namespace commonscriptingclasses_detail;

managed::Class* FindCommonClass(const char* assemblyName, const char* nameSpace, const char* name)
{
    managed::Class* klass = FindClassInAssemblies(assemblyName, nameSpace, name);
    if (klass != nullptr)
        return klass;
    // During the fill the miss joins the summary; otherwise it is logged at once. A class Foo
    // sought in System would give "Unable to find type [mscorlib.dll]System.Foo".
    if (g_Missing != nullptr)
        g_Missing->Add(assemblyName, FormatString("%s.%s", nameSpace, name));
    else
        ErrorString(FormatString("Unable to find type [%s]%s.%s", assemblyName, nameSpace, name));
    return nullptr;
}

ScriptingMethodRef FindCommonMethod(const char* assemblyName, const char* nameSpace, const char* className,
                                    const char* methodName)
{
    ScriptingMethodRef method = FindMethodByClassNames(assemblyName, nameSpace, className, methodName, 0);
    if (method)
        return method;
    // The same split as for classes, but the name is joined with "::", so the summary shows
    // methods apart from classes, as in "ZelvoEngine.GUIUtility::BeginGUI".
    if (g_Missing != nullptr)
        g_Missing->Add(assemblyName, FormatString("%s.%s::%s", nameSpace, className, methodName));
    else
        ErrorString(FormatString("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace,
                                 className));
    // The ref is empty here; it is returned by value, so a caller tests it just as it would a
    // found one.
    return method;
}

void FillCommonScriptingClasses(CommonScriptingClasses& common)
{
    // Resets all entries first, so that a repeated fill keeps no pointer from the earlier one,
    // even where a lookup now fails.
    common = CommonScriptingClasses();
    MissingNames missing;
    // From here until the pointer is cleared, reporting lookups write into this local and not to
    // the log.
    g_Missing = &missing;
    FillEngineClasses(common);
    FillAttributesAndCallbacks(common);
    FillOtherEngineClasses(common);
    FillCorlibClasses(common);
    // Has to follow FillCorlibClasses, whose c.single it reads for the float array class. The
    // other groups read no entry that another group fills, so their order affects just the order
    // of the names in the summary.
    FillUtilityMethods(common);
    FillValueTypesAndPlatform(common);
    // The collector dies with this function; once the pointer is null, later lookups log their own
    // errors again.
    g_Missing = nullptr;
    // With A and B missing from System, this prints "[mscorlib.dll] lacks 2 script classes and
    // methods: System.A, System.B".
    missing.Print();
}
