#pragma once
// The JSON of the messaging protocol: every request body the messaging
// service builds and every answer it reads. Readers throw svc::Exception: the
// JSON error's text with code -2 for bad text, a missing member or a wrong
// type; "MessagingJsonParser: Malformed JSON response." for a record without
// its required fields (code -1 for a fetched message, -2 otherwise). No state.

#include <cstdint>
#include <string>
#include <vector>

#include "Client/messaging/Messaging.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace MessagingJsonParser {

// {"messages": [fetched element...]}.
std::vector<Message> parseMessages(const std::string& text);
// {"cursor": ..., "message": {...}}.
Message parseFetchedMessage(const std::string& text);
// {"response": {...}}; the reply's "request" member is dropped.
Message parseAskResponse(const std::string& text);
Messaging::ActorInfo parseActorInfo(const std::string& text);
// {"id": "..."}.
std::string parseMessageId(const std::string& text);
std::string parseActorId(const std::string& text);
// The "id" of each object of a run of objects, in order.
std::vector<std::string> parseMessageIds(const std::string& text);
std::vector<Messaging::FetchResponse> parseFetchManyResponse(const std::string& text);

util::JSON createActorBody(const Messaging::ActorPermissions& permissions, const std::string& metadata, int64_t ttl,
                           int64_t timeToWrite);
// Entries without named access (level 0) are left out.
util::JSON permissionsToJson(const Messaging::ActorPermissions& permissions);
// An empty cursor is sent as "0".
util::JSON modifyPermissionsBody(const Messaging::ActorPermissions& permissions, const std::string& cursor);
util::JSON fetchManyBody(const std::vector<Messaging::FetchRequest>& requests);

}
}
