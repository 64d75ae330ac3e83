/*
 * Wraps the client's age and gender dialog for the game. Create builds the native query, the
 * setters adjust it, and show files the two handlers under a ticket and gives the dialog callbacks
 * that hold only that ticket. An answer turns the ticket back into handlers and converts its texts
 * to managed strings.
 */
#include "Game/Services/ClientAgeGenderQuery.h"

#include <string>

#include "Client/identity/AgeGenderQuery.h"
#include "Client/identity/AgeQueryDialog.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ClientAgeGenderQuery, Game::kGameImage, "", "ClientAgeGenderQuery")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Query);
    MANAGED_NATIVE_FIELD(m_Calls);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(IsAvailable);
    MANAGED_METHOD(setRequiresGender);
    MANAGED_METHOD(show);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
svc::AgeGenderQuery::Color NativeColour(ClientAgeGenderQuery::Colour colour)
{
    return svc::AgeGenderQuery::Color{colour.red, colour.green, colour.blue, colour.alpha};
}
}  // namespace

// Defined here because the header only declares svc::AgeGenderQuery, and the unique_ptr needs the
// complete type to delete it.
ClientAgeGenderQuery::~ClientAgeGenderQuery() = default;

Ref<ClientAgeGenderQuery> ClientAgeGenderQuery::Create(bool cancellable, Ref<String> title)
{
    Ref<ClientAgeGenderQuery> query = managed::New<ClientAgeGenderQuery>();
    // A null title becomes empty text. Only Create fills m_Query, and the setters and show use it
    // untested, so instances must come from Create.
    query->m_Query = std::make_unique<svc::AgeGenderQuery>(cancellable, title ? title->ToUtf8() : std::string());
    return query;
}

// Makes a dialog just to see whether one exists; the temporary is destroyed at once.
bool ClientAgeGenderQuery::IsAvailable() { return svc::makeAgeQueryDialog() != nullptr; }

void ClientAgeGenderQuery::setRequiresGender(bool required) { m_Query->setRequiresGender(required); }
void ClientAgeGenderQuery::setTextColor(Colour colour) { m_Query->setTextColor(NativeColour(colour)); }
void ClientAgeGenderQuery::setHighlightColor(Colour colour) { m_Query->setHighlightColor(NativeColour(colour)); }

void ClientAgeGenderQuery::show(Ref<Done> onDone, Ref<Cancelled> onCancelled)
{
    // The callbacks capture the ticket and not this object, so an answer arriving after the proxy
    // is gone touches none of its memory.
    const auto ticket = m_Calls.Add(Handlers{std::move(onDone), std::move(onCancelled)});
    m_Query->show(
        [ticket](int32_t age, const std::string& dateOfBirth, const std::string& gender) {
            Handlers handlers;
            // Take runs before the null test. If it fails, the handlers are no longer held and the
            // answer is dropped.
            if (ticket.Take(handlers) && handlers.onDone)
                handlers.onDone->Invoke(age, String::FromUtf8(dateOfBirth), String::FromUtf8(gender));
        },
        [ticket]() {
            Handlers handlers;
            if (ticket.Take(handlers) && handlers.onCancelled)
                handlers.onCancelled->Invoke();
        });
}
}  // namespace Game
