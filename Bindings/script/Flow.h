#pragma once
// Svc.Flow: a real-time flow of the game's accounts. Create one for a list of account ids or join
// one by its id, send bytes to chosen recipients, and hear the connection state, the data and the
// participants through the game's delegates. Written by hand over the generated stubs
// (Bindings/declarations/Flow.decl): the proxy owns its native flow, which is always a director,
// and connects the director to its own six entries.
//
// Results arrive on the thread that pumps the client. The response, participant and byte list a
// delegate receives are lent for the call only: copy what is needed before it returns. A handler
// that is replaced (a second setDataCallback) is let go at once; disposing the flow drops every
// result still queued for it and lets go of its handlers.
#include <cstdint>

#include "Bindings/generated/script/ByteList.h"
#include "Bindings/generated/script/Flow.h"
#include "Bindings/generated/script/FlowParticipants.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Svc {

// The script-level names of the game's delegate types.
struct Flow_ResponseHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Flow/ResponseHandler";
};
struct Flow_ConnectionStateHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Flow/ConnectionStateHandler";
};
struct Flow_CreateResponseHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Flow/CreateResponseHandler";
};
struct Flow_MessageHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Flow/MessageHandler";
};
struct Flow_ParticipantHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Flow/ParticipantHandler";
};
struct Flow_FlagHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Flow/FlagHandler";
};

// What the game passes: the result of a join; of a create, with the new flow's id; a change of
// the connection state; a message; a participant that joined or left; a truth value (no operation
// of the flow registers one).
using Flow_ResponseHandler = managed::Delegate<void(managed::Ref<Flow_Response>), Flow_ResponseHandlerName>;
using Flow_ConnectionStateHandler = managed::Delegate<void(Flow_ConnectionStateType), Flow_ConnectionStateHandlerName>;
using Flow_CreateResponseHandler =
    managed::Delegate<void(managed::Ref<Flow_Response>, managed::Ref<managed::String>), Flow_CreateResponseHandlerName>;
using Flow_MessageHandler = managed::Delegate<void(managed::Ref<ByteList>), Flow_MessageHandlerName>;
using Flow_ParticipantHandler = managed::Delegate<void(managed::Ref<Flow_Participant>), Flow_ParticipantHandlerName>;
using Flow_FlagHandler = managed::Delegate<void(bool), Flow_FlagHandlerName>;

class Flow final : public Proxy {
    MANAGED_CLASS(Flow, Proxy)
public:
    using ResponseHandler = Flow_ResponseHandler;
    using ConnectionStateHandler = Flow_ConnectionStateHandler;
    using CreateResponseHandler = Flow_CreateResponseHandler;
    using MessageHandler = Flow_MessageHandler;
    using ParticipantHandler = Flow_ParticipantHandler;
    using FlagHandler = Flow_FlagHandler;

    Flow() = default;
    // A new flow of the identity's account, owned by this proxy; no identity raises
    // InvalidOperationException and leaves the proxy without a flow.
    explicit Flow(const managed::Ref<Svc::Identity>& identity);
    // Wraps a native flow made as a director; with `owns` the proxy deletes it.
    Flow(void* native, bool owns);
    static void* getNativePtr(const managed::Ref<Flow>& proxy) { return NativePtrOf(proxy.Get()); }

    // Each replaces the handler set before.
    void setConnectionStateCallback(const managed::Ref<ConnectionStateHandler>& handler);
    void setDataCallback(const managed::Ref<MessageHandler>& handler);
    void setParticipantCallback(const managed::Ref<ParticipantHandler>& handler);

    // Argument-null for a null list or id; nothing starts then.
    void create(const managed::Ref<StringList>& accountIds, int64_t timeToLiveSeconds,
                const managed::Ref<CreateResponseHandler>& handler);
    void join(const managed::Ref<managed::String>& flowId, const managed::Ref<ResponseHandler>& handler);
    void setRecipients(const managed::Ref<StringList>& accountIds);
    void resetRecipients();
    void send(const managed::Ref<ByteList>& data);

    managed::Ref<managed::String> getFlowId();
    // A new list, owned by the caller, on every call.
    managed::Ref<FlowParticipants> getParticipants();
    Flow_ConnectionStateType getConnectionState();

protected:
    void DeleteNative(void* native) override;

private:
    void ConnectDirector();
    static void EntryJoin(void* handle, void* response);
    static void EntryState(void* handle, int32_t state);
    static void EntryCreate(void* handle, void* response, const char* flowId);
    static void EntryData(void* handle, void* data);
    static void EntryParticipant(void* handle, void* participant);
    static void EntryFlag(void* handle, int32_t value);
    static void OnJoin(void* handle, managed::Ref<Flow_Response> response);
    static void OnState(void* handle, int32_t state);
    static void OnCreate(void* handle, managed::Ref<Flow_Response> response, managed::Ref<managed::String> flowId);
    static void OnData(void* handle, managed::Ref<ByteList> data);
    static void OnParticipant(void* handle, managed::Ref<Flow_Participant> participant);
    static void OnFlag(void* handle, bool value);

    // The director's entries, kept as long as the flow.
    managed::Ref<managed::Delegate<void(void*, void*)>> m_JoinEntry;
    managed::Ref<managed::Delegate<void(void*, int32_t)>> m_StateEntry;
    managed::Ref<managed::Delegate<void(void*, void*, const char*)>> m_CreateEntry;
    managed::Ref<managed::Delegate<void(void*, void*)>> m_DataEntry;
    managed::Ref<managed::Delegate<void(void*, void*)>> m_ParticipantEntry;
    managed::Ref<managed::Delegate<void(void*, int32_t)>> m_FlagEntry;
};

}  // namespace Svc
