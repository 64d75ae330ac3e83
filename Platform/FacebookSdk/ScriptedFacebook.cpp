/*
 * Gives tests their hold on the fake state that the session, graph, dialog and settings code
 * share. Setters change what later calls answer, and getters return copies of what was recorded.
 * Only ExtendToken acts on the session itself.
 */
#include "Platform/FacebookSdk/ScriptedFacebook.h"

#include "Platform/FacebookSdk/FakeState.h"

namespace facebooksdk
{
// Assigns into the same object, so references to it stay valid. The kept state handler and the
// settings go too, and a state change still waiting in the run loop then finds no handler.
void ScriptedFacebook::Reset() { TheFakeState() = FakeState(); }

void ScriptedFacebook::SetStoredToken(bool stored) { TheFakeState().storedToken = stored; }

void ScriptedFacebook::SetLoginError(std::optional<Error> error) { TheFakeState().loginError = std::move(error); }

void ScriptedFacebook::SetPublishError(std::optional<Error> error) { TheFakeState().publishError = std::move(error); }

void ScriptedFacebook::SetGraphAnswer(const std::string& method, const std::string& path, const std::string& body)
{
    // Replaces any earlier script of this key, including an error.
    TheFakeState().graph[method + " " + path] = GraphScript{body, std::nullopt};
}

void ScriptedFacebook::SetGraphError(const std::string& method, const std::string& path, const Error& error)
{
    TheFakeState().graph[method + " " + path] = GraphScript{"", error};
}

void ScriptedFacebook::SetDialogAnswer(DialogResult result, const std::string& resultURL, std::optional<Error> error)
{
    TheFakeState().dialogResult = result;
    TheFakeState().dialogURL = resultURL;
    TheFakeState().dialogError = std::move(error);
}

void ScriptedFacebook::SetConsumesOpenedURLs(bool consumes) { TheFakeState().consumesURLs = consumes; }

// Does nothing unless the session is open. The access token keeps its text, because ChangeState
// makes a new one only when none is held.
void ScriptedFacebook::ExtendToken()
{
    if (IsOpenState(TheFakeState().state))
        ChangeState(kSessionOpenTokenExtended, std::nullopt);
}

std::vector<OpenRecord> ScriptedFacebook::GetOpens() { return TheFakeState().opens; }

std::vector<GraphRecord> ScriptedFacebook::GetGraphRequests() { return TheFakeState().graphRequests; }

std::vector<DialogRecord> ScriptedFacebook::GetDialogs() { return TheFakeState().dialogs; }

std::vector<std::string> ScriptedFacebook::GetOpenedURLs() { return TheFakeState().openedURLs; }

int ScriptedFacebook::GetActivations() { return TheFakeState().activations; }

int ScriptedFacebook::GetPublishRequests() { return TheFakeState().publishRequests; }
}  // namespace facebooksdk
