/*
 * Carries calls from script to a native flow and results from the native flow back to script
 * delegates. Outgoing methods first require the native object, then call the stub, then raise
 * whatever exception the call left pending. For results, ConnectDirector gives the native director
 * six static entries; each attaches the thread, converts the raw arguments and passes them to its
 * On counterpart, which finds the script handler from the callback handle and invokes it. The
 * handle made by NewCallbackHandle when an operation starts is what links the two directions.
 */
#include "Bindings/script/Flow.h"

#include "Bindings/script/BridgeSupport.h"

namespace Svc {

Flow::Flow(const managed::Ref<Svc::Identity>& identity)
    : Proxy(SvcNative::new_Flow(Svc::Identity::getNativePtr(identity)), true) {
    // A failed creation is raised here, before the director is connected, so the entries are
    // connected only for a flow that was created without an error.
    RaisePendingException();
    ConnectDirector();
}

Flow::Flow(void* native, bool owns) : Proxy(native, owns) { ConnectDirector(); }

// RequireNative has its own statement because C++ leaves the order of evaluation of call arguments
// open: a proxy without a native flow is turned away before NewCallbackHandle makes a handle that
// no native call would receive. The other methods that take a handler keep the same order.
void Flow::setConnectionStateCallback(const managed::Ref<ConnectionStateHandler>& handler) {
    void* self = RequireNative();
    SvcNative::Flow_setConnectionStateCallback(self, NewCallbackHandle(handler));
    RaisePendingException();
}

void Flow::setDataCallback(const managed::Ref<MessageHandler>& handler) {
    void* self = RequireNative();
    SvcNative::Flow_setDataCallback(self, NewCallbackHandle(handler));
    RaisePendingException();
}

void Flow::setParticipantCallback(const managed::Ref<ParticipantHandler>& handler) {
    void* self = RequireNative();
    SvcNative::Flow_setParticipantCallback(self, NewCallbackHandle(handler));
    RaisePendingException();
}

// The time to live goes to the native side unchanged, with no range check here. Errors found
// during the call are raised below; the outcome of the operation itself comes later through
// OnCreate.
void Flow::create(const managed::Ref<StringList>& accountIds, int64_t timeToLiveSeconds,
                  const managed::Ref<CreateResponseHandler>& handler) {
    void* self = RequireNative();
    SvcNative::Flow_create(self, StringList::getNativePtr(accountIds), timeToLiveSeconds, NewCallbackHandle(handler));
    RaisePendingException();
}

void Flow::join(const managed::Ref<managed::String>& flowId, const managed::Ref<ResponseHandler>& handler) {
    void* self = RequireNative();
    SvcNative::Flow_join(self, flowId, NewCallbackHandle(handler));
    RaisePendingException();
}

void Flow::setRecipients(const managed::Ref<StringList>& accountIds) {
    void* self = RequireNative();
    SvcNative::Flow_setRecipients(self, StringList::getNativePtr(accountIds));
    RaisePendingException();
}

void Flow::resetRecipients() {
    void* self = RequireNative();
    SvcNative::Flow_resetRecipients(self);
    RaisePendingException();
}

void Flow::send(const managed::Ref<ByteList>& data) {
    void* self = RequireNative();
    SvcNative::Flow_send(self, ByteList::getNativePtr(data));
    RaisePendingException();
}

managed::Ref<managed::String> Flow::getFlowId() {
    void* self = RequireNative();
    // Held in a local so that a pending exception is raised before the id can reach the caller.
    managed::Ref<managed::String> id = SvcNative::Flow_getFlowId(self);
    RaisePendingException();
    return id;
}

managed::Ref<FlowParticipants> Flow::getParticipants() {
    void* self = RequireNative();
    void* list = SvcNative::Flow_getParticipants(self);
    RaisePendingException();
    // No native list gives a null reference, not an empty list. Otherwise the new proxy is told to
    // own the list, which makes the proxy responsible for deleting it.
    if (list == nullptr) return {};
    return managed::New<FlowParticipants>(list, true);
}

Flow_ConnectionStateType Flow::getConnectionState() {
    void* self = RequireNative();
    // The integer is cast without a check against the enum's values, and it is dropped if the call
    // left an exception pending.
    const auto state = static_cast<Flow_ConnectionStateType>(SvcNative::Flow_getConnectionState(self));
    RaisePendingException();
    return state;
}

void Flow::DeleteNative(void* native) { SvcNative::delete_Flow(native); }

// Both constructors that take arguments end here. The delegates are stored in members before their
// addresses are handed over, because the native director keeps bare function pointers: were a
// delegate held only in a local, its pointer could outlive it.
void Flow::ConnectDirector() {
    if (m_NativePtr == nullptr) return;
    m_JoinEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntryJoin);
    m_StateEntry = managed::Delegate<void(void*, int32_t)>::FromFunction(&EntryState);
    m_CreateEntry = managed::Delegate<void(void*, void*, const char*)>::FromFunction(&EntryCreate);
    m_DataEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntryData);
    m_ParticipantEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntryParticipant);
    m_FlagEntry = managed::Delegate<void(void*, int32_t)>::FromFunction(&EntryFlag);
    // The order is join, state, create, data, participant, flag. Join, data and participant share
    // one signature, and state and flag share another, so the delegate types would not reveal a
    // swap among them.
    SvcNative::Flow_director_connect(m_NativePtr, EntryAddress(m_JoinEntry->GetFunctionPointer()),
                                     EntryAddress(m_StateEntry->GetFunctionPointer()),
                                     EntryAddress(m_CreateEntry->GetFunctionPointer()),
                                     EntryAddress(m_DataEntry->GetFunctionPointer()),
                                     EntryAddress(m_ParticipantEntry->GetFunctionPointer()),
                                     EntryAddress(m_FlagEntry->GetFunctionPointer()));
}

// The thread scope comes first in every entry because the conversions after it already create
// script objects, and it lasts until the handler has returned.
void Flow::EntryJoin(void* handle, void* response) {
    NativeThreadScope thread;
    OnJoin(handle, LendForCall<Flow_Response>(response));
}

void Flow::EntryState(void* handle, int32_t state) {
    NativeThreadScope thread;
    OnState(handle, state);
}

void Flow::EntryCreate(void* handle, void* response, const char* flowId) {
    NativeThreadScope thread;
    OnCreate(handle, LendForCall<Flow_Response>(response), EntryString(flowId));
}

void Flow::EntryData(void* handle, void* data) {
    NativeThreadScope thread;
    OnData(handle, LendForCall<ByteList>(data));
}

void Flow::EntryParticipant(void* handle, void* participant) {
    NativeThreadScope thread;
    OnParticipant(handle, LendForCall<Flow_Participant>(participant));
}

void Flow::EntryFlag(void* handle, int32_t value) {
    NativeThreadScope thread;
    // Any non-zero value counts as true, so 1 and -1 both arrive as true and only 0 as false.
    OnFlag(handle, value != 0);
}

void Flow::OnJoin(void* handle, managed::Ref<Flow_Response> response) {
    // Declared first so that its destructor ends the loan on every way out, including when a check
    // below or the handler itself throws.
    EndOfLoan loan(response);
    managed::Ref<ResponseHandler> handler = HandlerOfCallbackHandle<ResponseHandler>(handle);
    // Raised ahead of the handler check, so that an error already pending is reported and not
    // hidden behind a missing handler.
    RaisePendingException();
    RequireHandler(handler);
    handler->Invoke(response);
}

// The state is a plain number, so there is no loan to end. The cast does not check that the value
// is a known state.
void Flow::OnState(void* handle, int32_t state) {
    managed::Ref<ConnectionStateHandler> handler = HandlerOfCallbackHandle<ConnectionStateHandler>(handle);
    RequireHandler(handler);
    handler->Invoke(static_cast<Flow_ConnectionStateType>(state));
}

void Flow::OnCreate(void* handle, managed::Ref<Flow_Response> response, managed::Ref<managed::String> flowId) {
    // The loan covers the response alone; the flow id arrives as a script string of its own.
    EndOfLoan loan(response);
    managed::Ref<CreateResponseHandler> handler = HandlerOfCallbackHandle<CreateResponseHandler>(handle);
    RaisePendingException();
    RequireHandler(handler);
    handler->Invoke(response, flowId);
}

void Flow::OnData(void* handle, managed::Ref<ByteList> data) {
    EndOfLoan loan(data);
    managed::Ref<MessageHandler> handler = HandlerOfCallbackHandle<MessageHandler>(handle);
    RaisePendingException();
    // Must stay before Invoke, which goes through the handler reference and needs one that is not
    // null.
    RequireHandler(handler);
    handler->Invoke(data);
}

void Flow::OnParticipant(void* handle, managed::Ref<Flow_Participant> participant) {
    EndOfLoan loan(participant);
    managed::Ref<ParticipantHandler> handler = HandlerOfCallbackHandle<ParticipantHandler>(handle);
    RaisePendingException();
    RequireHandler(handler);
    handler->Invoke(participant);
}

void Flow::OnFlag(void* handle, bool value) {
    managed::Ref<FlagHandler> handler = HandlerOfCallbackHandle<FlagHandler>(handle);
    RequireHandler(handler);
    handler->Invoke(value);
}

}  // namespace Svc

// Describes the class to the script runtime under the name Svc.Flow. The static Entry functions
// are not listed, since native code reaches them by address through the delegates.
MANAGED_REGISTER(Svc::Flow, Svc::kSvcImage, "Svc", "Flow")
{
    builder.Sealed();
    MANAGED_FIELD(m_JoinEntry).Private();
    MANAGED_FIELD(m_StateEntry).Private();
    MANAGED_FIELD(m_CreateEntry).Private();
    MANAGED_FIELD(m_DataEntry).Private();
    MANAGED_FIELD(m_ParticipantEntry).Private();
    MANAGED_FIELD(m_FlagEntry).Private();
    MANAGED_METHOD(getNativePtr);
    MANAGED_METHOD(setConnectionStateCallback);
    MANAGED_METHOD(setDataCallback);
    MANAGED_METHOD(setParticipantCallback);
    MANAGED_METHOD(create);
    MANAGED_METHOD(join);
    MANAGED_METHOD(setRecipients);
    MANAGED_METHOD(resetRecipients);
    MANAGED_METHOD(send);
    MANAGED_METHOD(getFlowId);
    MANAGED_METHOD(getParticipants);
    MANAGED_METHOD(getConnectionState);
    // The On methods are registered as private, matching their access in C++, so they are not part
    // of the public script interface.
    MANAGED_METHOD(OnJoin).Private();
    MANAGED_METHOD(OnState).Private();
    MANAGED_METHOD(OnCreate).Private();
    MANAGED_METHOD(OnData).Private();
    MANAGED_METHOD(OnParticipant).Private();
    MANAGED_METHOD(OnFlag).Private();
}
