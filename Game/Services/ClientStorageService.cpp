/*
 * Reads and writes key/value texts through a native storage object, and hands the answers to the
 * game's handlers. Open must come first, as it creates that object for one key scope; until then
 * Set and Get go to the base class. Writes and reads wait in separate books, and the client's
 * lambdas reach them by ticket, so an answer that comes after this object is gone is dropped.
 */
#include "Game/Services/ClientStorageService.h"

#include "Client/storage/Storage.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudServiceManager.h"

MANAGED_REGISTER(Game::ClientStorageService, Game::kGameImage, "", "ClientStorageService")
{
    builder.Sealed();
    MANAGED_FIELD(manager);
    MANAGED_NATIVE_FIELD(m_Storage);
    MANAGED_NATIVE_FIELD(m_Writes);
    MANAGED_NATIVE_FIELD(m_Reads);
    MANAGED_METHOD(Set);
    MANAGED_METHOD(Get);
    MANAGED_METHOD(PendingCount);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Null and empty texts look the same to the client: both become an empty string.
std::string StorageText(const Ref<String>& text) { return text ? text->ToUtf8() : std::string(); }
}  // namespace

// Callbacks not yet run are dropped with the client's storage object.
ClientStorageService::~ClientStorageService() = default;

void ClientStorageService::Open(CloudServiceManager& owner, int32_t scope)
{
    // Keeps the manager, and with it the native identity the storage is built on, for as long as
    // this object needs it.
    manager = Ref<CloudServiceManager>(&owner);
    m_Storage = std::make_unique<svc::Storage>(owner.GetNativeIdentity(), static_cast<svc::Storage::KeyScope>(scope));
}

// A write ends in success or failure, and the merge lambda may run before that. Example: a
// conflict calls merge with the local and server texts, the text it returns goes back to the
// client, and the final answer then takes the entry out of the book.
void ClientStorageService::Set(Ref<String> key, Ref<String> value, Ref<SetSuccess> onSuccess, Ref<SetFailure> onFailure,
                               Ref<Merge> merge)
{
    if (!m_Storage)
        return CloudStorageService::Set(std::move(key), std::move(value), std::move(onSuccess), std::move(onFailure),
                                        std::move(merge));
    const auto ticket = m_Writes.Add(Write{std::move(onSuccess), std::move(onFailure), std::move(merge)});
    m_Storage->set(
        StorageText(key), StorageText(value),
        [ticket](const std::string& written) {
            Write write;
            if (ticket.Take(write) && write.onSuccess)
                write.onSuccess->Invoke(String::FromUtf8(written));
        },
        [ticket](const std::string& failed, svc::Storage::ErrorCode code) {
            Write write;
            // The code comes first and the key second here; a failed Get passes them the other way
            // round.
            if (ticket.Take(write) && write.onFailure)
                write.onFailure->Invoke(static_cast<int32_t>(code), String::FromUtf8(failed));
        },
        [ticket](const std::string& conflicted, const std::string& local, const std::string& server) {
            // Find rather than Take, because the entry must stay in the book for the success or
            // failure that follows the merge.
            const Write* write = ticket.Find();
            if (write == nullptr || !write->merge)
                return local;
            // A merge handler that returns null makes the merged value an empty text, not the
            // local one.
            return StorageText(write->merge->Invoke(String::FromUtf8(conflicted), String::FromUtf8(local), String::FromUtf8(server)));
        });
}

void ClientStorageService::Get(Ref<String> key, Ref<GetSuccess> onSuccess, Ref<GetFailure> onFailure)
{
    if (!m_Storage)
        return CloudStorageService::Get(std::move(key), std::move(onSuccess), std::move(onFailure));
    const auto ticket = m_Reads.Add(Read{std::move(onSuccess), std::move(onFailure)});
    m_Storage->get(
        StorageText(key),
        [ticket](const std::string& read, const std::string& value) {
            Read handlers;
            // Both the key and the value are passed, so one handler can serve several reads.
            if (ticket.Take(handlers) && handlers.onSuccess)
                handlers.onSuccess->Invoke(String::FromUtf8(read), String::FromUtf8(value));
        },
        [ticket](const std::string& failed, svc::Storage::ErrorCode code) {
            Read handlers;
            if (ticket.Take(handlers) && handlers.onFailure)
                handlers.onFailure->Invoke(String::FromUtf8(failed), static_cast<int32_t>(code));
        });
}
}  // namespace Game
