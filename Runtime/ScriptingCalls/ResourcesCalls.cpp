// Resources and AsyncOperation-backed unloading: loading assets of the resource table by path, built-in
// resources, and unloading one asset or every unused one.
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Managed/Array.h"
#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/ResourceLoading.h"
#include "Runtime/Assets/ScriptTypeMatching.h"
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace resourcescalls_detail
{
// The native operation of a script-level AsyncOperation sits in its first field.
constexpr size_t kNativePointerOffset = 16;

// A null type raises before the path is converted or any loading starts; the other two loading
// calls keep the same order.
managed::Ref<managed::Object> Resources_Load(managed::String* path, managed::Object* systemType)
{
    RaiseNullReferenceIfNull(systemType);
    return managed::Ref<managed::Object>(ResourcesLoad(ScriptingStringToCpp(path), systemType));
}

// Engine-side calls without a script method: a path converted once, then loaded many times.
std::string Resources_ConvertPath(managed::String* path) { return ResourcesConvertPath(ScriptingStringToCpp(path)); }

// The path must be the result of Resources_ConvertPath, since it is used as it stands. It is
// passed by pointer so that repeated loads skip both the managed string conversion and the path
// conversion.
managed::Ref<managed::Object> Resources_LoadConverted(const std::string* convertedPath, managed::Object* systemType)
{
    RaiseNullReferenceIfNull(systemType);
    return managed::Ref<managed::Object>(ResourcesLoadConverted(*convertedPath, systemType));
}

managed::Ref<managed::ArrayBase> Resources_LoadAll(managed::String* path, managed::Object* systemType)
{
    RaiseNullReferenceIfNull(systemType);
    return ResourcesLoadAll(ScriptingStringToCpp(path), systemType);
}

// Bad arguments and an unsuitable type end differently: an empty path raises an argument
// exception, while a class with no engine class ID gives null. The type is checked first, so it
// decides the error when both are wrong.
managed::Ref<managed::Object> Resources_GetBuiltinResource(managed::Object* systemType, managed::String* path)
{
    managed::Class* klass = RequiredClassOfType(systemType);
    const std::string name = ScriptingStringToCpp(path);
    if (name.empty())
        RaiseArgumentException("Invalid path");
    const int classID = GetEngineClassIDForScriptingClass(klass);
    if (classID < 0)
        return {};
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(GetBuiltinResourceManager().GetResource(classID, name)));
}

// Works through the instance ID so that nothing raises: ID 0 means there is no object to unload,
// and an ID without a loaded object is ignored. Otherwise the object is deleted at once, and
// pointers to it held elsewhere become invalid.
void Resources_UnloadAsset(managed::Object* asset)
{
    const int instanceID = ScriptingWrapperToInstanceID(asset);
    if (instanceID == 0)
        return;
    if (Object* object = Object::IDToPointer(instanceID))
        DeleteObject(object);
}

managed::Ref<managed::Object> Resources_UnloadUnusedAssets()
{
    // Queuing hands this function one reference to the operation, and every path below must pass
    // it on or release it.
    AsyncOperation* operation = QueueUnloadUnusedAssets();
    managed::Ref<managed::Object> wrapper = ScriptingObjectNew(GetCommonScriptingClasses().asyncOperation);
    if (wrapper.IsNull())
    {
        // With no script object to own it, the reference would leak. Only this reference is
        // dropped; the operation itself was already queued.
        operation->Release();
        return {};
    }
    // The script-level object owns the caller's reference until its finaliser releases it.
    std::memcpy(reinterpret_cast<char*>(wrapper.Get()) + kNativePointerOffset, &operation, sizeof(operation));
    // The pointer was copied in without adding a reference, because ownership moved from this
    // function to the script object. Releasing the operation here as well would drop it twice.
    return wrapper;
}

// Text assets decode as UTF-8 with a leading byte-order mark dropped.
managed::Ref<managed::String> TextAsset_GetText(managed::Object* self)
{
    // The text ends at the first zero byte; the bytes keep every byte.
    const std::string_view text(static_cast<TextAsset&>(ResolveObject(self, kTextAssetClassID)).GetScript().c_str());
    // The length test comes first because a shorter text cannot hold the three-byte mark. Bytes EF
    // BB BF 41 give "A"; a text of the mark alone gives an empty string.
    const bool bom = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    return managed::String::FromUtf8(text.substr(bom ? 3 : 0));
}

// Returns the raw content, including a byte-order mark and zero bytes that the text getter leaves
// out, so its length can differ from that of the text. The script gets its own copy, and changing
// the array does not alter the asset.
managed::Ref<managed::Array<uint8_t>> TextAsset_GetBytes(managed::Object* self)
{
    const std::string& bytes = static_cast<TextAsset&>(ResolveObject(self, kTextAssetClassID)).GetScript();
    managed::Ref<managed::Array<uint8_t>> array = managed::Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    // An empty asset still gives an array, of length 0, and has nothing to copy.
    if (!bytes.empty())
        std::memcpy(array->GetData(), bytes.data(), bytes.size());
    return array;
}
}  // namespace resourcescalls_detail

using namespace resourcescalls_detail;

// ConvertPath and LoadConverted are registered next to the script methods although they pass C++
// strings, so only native code can call those two by name.
void RegisterResourcesCalls()
{
    RegisterInternalCall("ZelvoEngine.Resources::Load", &Resources_Load);
    RegisterInternalCall("ZelvoEngine.Resources::LoadAll", &Resources_LoadAll);
    RegisterInternalCall("ZelvoEngine.Resources::ConvertPath", &Resources_ConvertPath);
    RegisterInternalCall("ZelvoEngine.Resources::LoadConverted", &Resources_LoadConverted);
    RegisterInternalCall("ZelvoEngine.Resources::GetBuiltinResource", &Resources_GetBuiltinResource);
    RegisterInternalCall("ZelvoEngine.Resources::UnloadAsset", &Resources_UnloadAsset);
    RegisterInternalCall("ZelvoEngine.Resources::UnloadUnusedAssets", &Resources_UnloadUnusedAssets);
    RegisterInternalCall("ZelvoEngine.TextAsset::get_text", &TextAsset_GetText);
    RegisterInternalCall("ZelvoEngine.TextAsset::get_bytes", &TextAsset_GetBytes);
}
