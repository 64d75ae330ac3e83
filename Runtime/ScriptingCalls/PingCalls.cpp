// Ping: the script-level object keeps its ping request in its first field, with one reference of the
// request's count; the network manager's worker holds another while it measures.
#include <cstdint>
#include <cstring>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/PingRequest.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace pingcalls_detail
{
// Where the first field starts, just past the object header. It must match the managed object
// layout, because both accessors below copy raw pointer bytes at this offset.
constexpr size_t kNativePointerOffset = 16;

PingRequest* GetPing(managed::Object* self)
{
    if (self == nullptr)
        return nullptr;
    PingRequest* request = nullptr;
    std::memcpy(&request, reinterpret_cast<char*>(self) + kNativePointerOffset, sizeof(request));
    return request;
}

// Overwrites the field without touching any reference count, and expects a non-null object;
// callers settle the old request's reference themselves.
void SetPing(managed::Object* self, PingRequest* request)
{
    std::memcpy(reinterpret_cast<char*>(self) + kNativePointerOffset, &request, sizeof(request));
}

void Ping_Construct(managed::Object* self, managed::String* address)
{
    if (self == nullptr)
        RaiseNullReferenceException();
    // The new request is made before the old one is let go, so a failure while converting the
    // address leaves the object as it was. Releasing a previous request keeps a repeated
    // constructor call from leaking it. The field is set before the ping starts, and the field's
    // reference is the one the request is created with.
    PingRequest* request = new PingRequest(ScriptingStringToCpp(address));
    if (PingRequest* previous = GetPing(self))
        previous->Release();
    SetPing(self, request);
    GetOrCreateNetworkManager().StartPing(*request);
}

void Ping_DestroyPing(managed::Object* self)
{
    if (PingRequest* request = GetPing(self))
    {
        // Cleared before the release, so a second call finds null and cannot release the same
        // reference twice.
        SetPing(self, nullptr);
        request->Release();
    }
}

bool Ping_GetIsDone(managed::Object* self)
{
    PingRequest* request = GetPing(self);
    return request != nullptr && request->IsDone();
}

// -1 stands for no request, either because the object is null or because its ping was destroyed.
int32_t Ping_GetTime(managed::Object* self)
{
    PingRequest* request = GetPing(self);
    return request != nullptr ? request->GetTime() : -1;
}
}  // namespace pingcalls_detail

using namespace pingcalls_detail;

void RegisterPingCalls()
{
    RegisterInternalCall("ZelvoEngine.Ping::.ctor", &Ping_Construct);
    RegisterInternalCall("ZelvoEngine.Ping::DestroyPing", &Ping_DestroyPing);
    RegisterInternalCall("ZelvoEngine.Ping::get_isDone", &Ping_GetIsDone);
    RegisterInternalCall("ZelvoEngine.Ping::get_time", &Ping_GetTime);
}
