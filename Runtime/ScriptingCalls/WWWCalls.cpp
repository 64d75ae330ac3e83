// WWW: the script-level request object keeps its engine request in its first field, with one
// reference of the request's count; DestroyWWW clears the field and releases it. Also installs the
// bridge's hooks through which a coroutine that yields a WWW waits for its download.
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Managed/Array.h"
#include "Runtime/AssetBundles/AssetBundleScriptCalls.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/WebRequest/WWW.h"

namespace wwwcalls_detail
{
// Counted in bytes from the start of the script object. The pointer must remain the first field of
// the script class, or the reads and writes below hit something else.
constexpr size_t kNativePointerOffset = 16;
// A request of the download cache: its bytes are only for its bundle.
constexpr int kCachedRequestType = 2;
const char* const kDisposedMessage = "WWW class has already been disposed.";
const char* const kCachedDataMessage = "WWWCached data can only be accessed using the assetBundle property!";

// Null stands for a null object as well as for a request that was never created or is already
// destroyed.
WWW* GetRequest(managed::Object* self)
{
    if (self == nullptr)
        return nullptr;
    WWW* request = nullptr;
    std::memcpy(&request, reinterpret_cast<char*>(self) + kNativePointerOffset, sizeof(request));
    return request;
}

// Moves only the pointer and leaves the reference count alone; callers take over or release the
// reference themselves.
void SetRequest(managed::Object* self, WWW* request)
{
    std::memcpy(reinterpret_cast<char*>(self) + kNativePointerOffset, &request, sizeof(request));
}

// Entry point for the calls that need a live request. A null object raises the same disposed
// message as an object whose field was cleared.
WWW& RequireRequest(managed::Object* self)
{
    WWW* request = GetRequest(self);
    // The message goes in as an argument of "%s", so nothing in its text is taken for a format
    // directive.
    if (request == nullptr)
        RaiseNullReferenceExceptionFormat("%s", kDisposedMessage);
    return *request;
}

// Starts the request and hands its reference to the script object. Calling it again replaces the
// earlier request, which is released but not explicitly cancelled here.
void WWW_InitWWW(managed::Object* self, managed::String* url, managed::ArrayBase* postData, managed::ArrayBase* headers)
{
    if (self == nullptr)
        RaiseNullReferenceException();
    WWW::HeaderMap headerMap;
    if (headers != nullptr)
    {
        auto* texts = static_cast<managed::Array<managed::Ref<managed::String>>*>(headers);
        // Names and values alternate in one flat array. With 5 entries the pairs (0, 1) and (2, 3)
        // are read and the last entry is left out; with 0 entries the bound is -1 and the loop
        // does not run. A repeated name keeps its last value.
        for (int32_t i = 0; i < texts->GetLength() - 1; i += 2)
            headerMap[ScriptingStringToCpp((*texts)[i].Get())] = ScriptingStringToCpp((*texts)[i + 1].Get());
    }
    // With no post data, Create gets null and -1. An empty array gives length 0 instead, so the
    // two cases stay distinguishable.
    const uint8_t* data = nullptr;
    int length = -1;
    if (postData != nullptr)
    {
        auto* bytes = static_cast<managed::Array<uint8_t>*>(postData);
        data = bytes->Data();
        length = bytes->GetLength();
    }
    // The old request is released only after the new one is in the field, so the field never holds
    // a released pointer. Should Create throw, the object still has its earlier request.
    WWW* previous = GetRequest(self);
    SetRequest(self, WWW::Create(ScriptingStringToCpp(url), data, length, headerMap, false, 0, 0));
    if (previous != nullptr)
        previous->Release();
}

// Destroying twice, or destroying an object without a request, is silently accepted, whereas the
// getters raise in that state.
void WWW_DestroyWWW(managed::Object* self, bool cancel)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return;
    // Cleared first, so the object already counts as disposed while the request is cancelled and
    // released. Cancel must come before Release, which may give up the last reference.
    SetRequest(self, nullptr);
    if (cancel)
        request->Cancel();
    request->Release();
}

managed::Ref<managed::String> WWW_GetResponseHeadersString(managed::Object* self)
{
    return CreateScriptingString(RequireRequest(self).GetResponseHeaders());
}

// Three outcomes: a null array plus a logged error for a cached request, an empty array while the
// download runs, and a fresh copy of the bytes once it is done.
managed::Ref<managed::ArrayBase> WWW_GetBytes(managed::Object* self)
{
    WWW& request = RequireRequest(self);
    if (request.GetType() == kCachedRequestType)
    {
        ErrorString(kCachedDataMessage);
        return {};
    }
    if (!request.IsDone())
        return managed::Array<uint8_t>::New(0);
    const size_t size = request.GetSize();
    const uint8_t* data = request.GetData();
    managed::Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(data != nullptr ? static_cast<int32_t>(size) : 0);
    // An empty download skips the copy, since memcpy must not be given a null pointer even for 0
    // bytes.
    if (data != nullptr && size != 0)
        std::memcpy(bytes->Data(), data, size);
    return bytes;
}

managed::Ref<managed::String> WWW_GetError(managed::Object* self)
{
    const std::string error = RequireRequest(self).GetError();
    // No error is reported as a null string rather than an empty one, so a script can test for
    // null.
    return error.empty() ? managed::Ref<managed::String>() : CreateScriptingString(error);
}

// A new texture each call: the downloaded picture, or the built-in 8 x 8 one while the download runs
// or for bytes that are no picture.
managed::Ref<managed::Object> WWW_GetTexture(managed::Object* self, bool markNonReadable)
{
    WWW& request = RequireRequest(self);
    if (request.GetType() == kCachedRequestType)
    {
        ErrorString(kCachedDataMessage);
        return {};
    }
    Texture2D* texture = CreateTexture2DObject(kCreatedAwakeFromLoad, kMemTexture);
    if (texture == nullptr)
        return {};
    // Asked once so that pointer and size follow the same answer. Two separate queries could
    // straddle the end of the download and pair null data with a real size.
    const bool done = request.IsDone();
    LoadImageIntoTexture(*texture, done ? request.GetData() : nullptr, done ? request.GetSize() : 0, false,
                         markNonReadable);
    return WrapObject(texture);
}

bool WWW_GetIsDone(managed::Object* self)
{
    return RequireRequest(self).IsDone();
}

// Has no check for the cached type, because the bundle is the one thing such a request may hand
// out. Gives null until the download is done.
managed::Ref<managed::Object> WWW_GetAssetBundle(managed::Object* self)
{
    WWW& request = RequireRequest(self);
    if (!request.IsDone())
        return {};
    return managed::Ref<managed::Object>(WWWGetAssetBundle(request));
}

// The hook passes the download as an untyped pointer, so whatever is given here must really be a
// WWW; the cast cannot detect anything else.
void CallWhenDownloadDone(void* download, BehaviourCallback callback, Object* object, void* userData,
                          BehaviourCallbackCleanup cleanup)
{
    WWW::CallWhenDone(*static_cast<WWW*>(download), callback, object, userData, cleanup);
}
}  // namespace wwwcalls_detail

using namespace wwwcalls_detail;

void RegisterWWWCalls()
{
    RegisterInternalCall("ZelvoEngine.WWW::DestroyWWW", &WWW_DestroyWWW);
    RegisterInternalCall("ZelvoEngine.WWW::InitWWW", &WWW_InitWWW);
    RegisterInternalCall("ZelvoEngine.WWW::get_responseHeadersString", &WWW_GetResponseHeadersString);
    RegisterInternalCall("ZelvoEngine.WWW::get_bytes", &WWW_GetBytes);
    RegisterInternalCall("ZelvoEngine.WWW::get_error", &WWW_GetError);
    RegisterInternalCall("ZelvoEngine.WWW::GetTexture", &WWW_GetTexture);
    RegisterInternalCall("ZelvoEngine.WWW::get_isDone", &WWW_GetIsDone);
    RegisterInternalCall("ZelvoEngine.WWW::get_assetBundle", &WWW_GetAssetBundle);

    // Coroutine code receives these functions through the hooks and so can wait for a download
    // without knowing the WWW type.
    CoroutineDownloadHooks hooks;
    hooks.callWhenDone = &CallWhenDownloadDone;
    hooks.pollingCallback = WWW::GetDonePollingCallback();
    SetCoroutineDownloadHooks(hooks);
}
