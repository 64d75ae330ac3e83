#pragma once
// The client of the server's actor messaging protocol under one service name:
// actors (create, delete, query, change permissions) and their message streams
// (tell, ask, fetch, batch fetch, delete). Arguments are checked on the
// caller's thread; requests run one at a time, in call order, on the
// service's worker thread, following 410 answers to the actor's node; results
// arrive on the pumping thread. Failed checks are reported, never thrown.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/messaging/Message.h"

namespace svc {

class Identity;
class IdentityLevel2;

class Messaging
{
public:
    enum ErrorCode : int32_t
    {
        ContentReset = 0,
        InvalidParameters = 1,
        PermissionDenied = 2,
        RequestFailed = 3,
        NetworkError = 4,
    };

    enum FetchDirection : int32_t
    {
        Forwards = 0,
        Backwards = 1,
    };

    // An actor: a one-character type ("u" is a user account's) and the server's id.
    class ActorHandle
    {
    public:
        ActorHandle() = default;
        explicit ActorHandle(const std::string& type, const std::string& id = "") : m_type(type), m_id(id) {}
        const std::string& getType() const { return m_type; }
        const std::string& getId() const { return m_id; }
        void setId(const std::string& id) { m_id = id; }
        // The type alone without an id, else type "-" id.
        std::string wireKey() const { return m_id.empty() ? m_type : m_type + "-" + m_id; }

    private:
        std::string m_type;
        std::string m_id;
    };

    // Account id to access level: 0 none, 1 read, 2 write, 3 read and write.
    class ActorPermissions
    {
    public:
        using Levels = std::map<std::string, int32_t>;
        // An account that already has an entry keeps it. Throws svc::Exception for
        // an empty account id or a level above 3.
        void setPermission(const std::string& accountId, int32_t level);
        // Throws svc::Exception for an empty account id.
        void removePermission(const std::string& accountId);
        const Levels& getPermissions() const { return m_levels; }

    private:
        Levels m_levels;
    };

    class ActorInfo
    {
    public:
        using Names = std::map<std::string, std::string>;
        ActorInfo() = default;
        ActorInfo(const std::string& ownerAccountId, const Names& relations, const Names& properties,
                  const ActorPermissions& permissions, const std::string& metadata, int32_t entitySize)
            : m_relations(relations), m_properties(properties), m_permissions(permissions),
              m_ownerAccountId(ownerAccountId), m_metadata(metadata), m_entitySize(entitySize)
        {
        }
        const std::string& getOwnerAccountId() const { return m_ownerAccountId; }
        const Names& getRelations() const { return m_relations; }
        const Names& getProperties() const { return m_properties; }
        const ActorPermissions& getPermissions() const { return m_permissions; }
        const std::string& getMetadata() const { return m_metadata; }
        int32_t getEntitySize() const { return m_entitySize; }

    private:
        Names m_relations;
        Names m_properties;
        ActorPermissions m_permissions;
        std::string m_ownerAccountId;
        std::string m_metadata;
        int32_t m_entitySize = 0;
    };

    class FetchRequest
    {
    public:
        FetchRequest(const ActorHandle& actor, const std::string& cursor, FetchDirection direction, uint32_t amount)
            : m_actor(actor), m_cursor(cursor), m_direction(direction), m_amount(amount)
        {
        }
        const ActorHandle& getActor() const { return m_actor; }
        const std::string& getCursor() const { return m_cursor; }
        FetchDirection getDirection() const { return m_direction; }
        uint32_t getAmount() const { return m_amount; }

    private:
        ActorHandle m_actor;
        std::string m_cursor;
        FetchDirection m_direction;
        uint32_t m_amount;
    };

    class FetchResponse
    {
    public:
        FetchResponse(const ActorHandle& actor, const std::vector<Message>& messages, const std::string& errorCode)
            : m_actor(actor), m_messages(messages), m_errorCode(errorCode)
        {
        }
        const ActorHandle& getActor() const { return m_actor; }
        const std::vector<Message>& getMessages() const { return m_messages; }
        const std::string& getErrorCode() const { return m_errorCode; }

    private:
        ActorHandle m_actor;
        std::vector<Message> m_messages;
        std::string m_errorCode;
    };

    using Failure = std::function<void(ErrorCode)>;
    using ActorCallback = std::function<void(const ActorHandle&)>;
    using InfoCallback = std::function<void(const ActorInfo&)>;
    using Done = std::function<void()>;
    using MessageCallback = std::function<void(Message&)>;
    using ListCallback = std::function<void(std::vector<Message>&)>;
    using ReplyCallback = std::function<void(const Message&)>;
    using RepliesCallback = std::function<void(const std::vector<Message>&)>;
    using FetchManyCallback = std::function<void(const std::vector<FetchResponse>&)>;

    // Throws svc::Exception "Messaging::Messaging: Invalid 'identity' argument."
    // for a null identity, then "... Invalid 'serviceName' argument." for an empty name.
    Messaging(Identity* identity, const std::string& serviceName);
    // The account identity itself (what Identity::getIdentityLevel2 gives).
    Messaging(IdentityLevel2* identity, const std::string& serviceName);
    // Drops every result not yet delivered, then waits until the requests
    // already accepted have been sent.
    virtual ~Messaging();
    Messaging(const Messaging&) = delete;
    Messaging& operator=(const Messaging&) = delete;

    void createActor(const std::string& type, const ActorPermissions& permissions, const std::string& metadata,
                     int64_t ttl, int64_t timeToWrite, const ActorCallback& onSuccess, const Failure& onFailure);
    void createActor(const std::string& type, const ActorPermissions& permissions, const std::string& metadata,
                     const ActorCallback& onSuccess, const Failure& onFailure);
    void deleteActor(const ActorHandle& actor, const ActorCallback& onSuccess, const Failure& onFailure);
    void queryActor(const ActorHandle& actor, const InfoCallback& onSuccess, const Failure& onFailure);
    void modifyActorPermissions(const ActorHandle& actor, const ActorPermissions& permissions,
                                const std::string& cursor, const Done& onSuccess, const Failure& onFailure);

    // tell and ask write the ids into the caller's message or list, which must
    // stay alive until a callback of the operation has run or the service is gone.
    void tell(const ActorHandle& actor, Message* message, const MessageCallback& onSuccess, const Failure& onFailure);
    void tell(const ActorHandle& actor, std::vector<Message>* messages, const ListCallback& onSuccess,
              const Failure& onFailure);
    void ask(const ActorHandle& actor, Message* message, const MessageCallback& onSent, const ReplyCallback& onReply,
             const Failure& onFailure);
    void ask(const ActorHandle& actor, std::vector<Message>* messages, const ListCallback& onSent,
             const RepliesCallback& onReplies, const Failure& onFailure);
    void fetch(const ActorHandle& actor, const std::string& cursor, FetchDirection direction, uint32_t amount,
               const RepliesCallback& onSuccess, const Failure& onFailure);
    void fetchMany(const std::vector<FetchRequest>& requests, const FetchManyCallback& onSuccess,
                   const Failure& onFailure);
    void deleteMessage(const ActorHandle& actor, const std::string& messageId, const Done& onSuccess,
                       const Failure& onFailure);

    std::string getServiceName() const;

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}
