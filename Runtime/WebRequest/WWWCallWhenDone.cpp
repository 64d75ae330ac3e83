// Waiting for a request from script-level code: a repeating delayed call of the
// waiting object polls the request once per frame and calls back once it is done.

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/WebRequest/WWW.h"

namespace
{
struct DoneCall
{
    WWW* request;
    WWW::DoneCallback callback;
    void* userData;
    WWW::DoneCleanup cleanup;
};

void ReleaseDoneCall(void* data)
{
    DoneCall* call = static_cast<DoneCall*>(data);
    call->request->Release();
    if (call->cleanup != nullptr)
        call->cleanup(call->userData);
    delete call;
}

bool IsSameCall(void* userData, void* matcherData)
{
    return userData == matcherData;
}

void PollRequest(Object* object, void* data)
{
    DoneCall* call = static_cast<DoneCall*>(data);
    if (!call->request->IsDone())
        return;
    call->callback(object, call->userData);
    // Runs the release, so the record is gone afterwards.
    if (DelayedCallManager* manager = GetDelayedCallManager())
        manager->CancelCallDelayed(object->GetInstanceID(), PollRequest, IsSameCall, call);
}
}

bool WWW::CallWhenDone(WWW& request, DoneCallback callback, Object* object, void* userData, DoneCleanup cleanup)
{
    DelayedCallManager* manager = GetDelayedCallManager();
    if (manager == nullptr)
    {
        ErrorString("Waiting for a web request needs the delayed-call manager.");
        if (cleanup != nullptr)
            cleanup(userData);
        return false;
    }
    request.Retain();
    DoneCall* call = new DoneCall{&request, callback, userData, cleanup};
    // Polled in every after-Update pass from the next frame on, until cancelled.
    manager->CallDelayed(PollRequest, PPtr<Object>(object), call, ReleaseDoneCall, kRunAfterUpdate | kWaitNextFrame,
                         0.0f, -1.0f);
    return true;
}

WWW::DoneCallback WWW::GetDonePollingCallback()
{
    return &PollRequest;
}
