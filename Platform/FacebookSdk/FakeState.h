#pragma once
// The state the library's parts share: what tests scripted and what was asked.
// Internal to this layer.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/FacebookSdk/ScriptedFacebook.h"
#include "Platform/FacebookSdk/Session.h"

namespace facebooksdk
{
struct GraphScript
{
    std::string body;
    std::optional<Error> error;
};

struct FakeState
{
    std::optional<std::string> appID;
    std::optional<std::string> version = std::string("3.14.1");

    bool storedToken = false;
    std::optional<Error> loginError;
    std::optional<Error> publishError;
    std::map<std::string, GraphScript> graph;  // by "METHOD path"
    DialogResult dialogResult = kDialogCompleted;
    std::string dialogURL = "fbconnect://success?request=1";
    std::optional<Error> dialogError;
    bool consumesURLs = false;

    SessionState state = kSessionCreated;
    std::vector<std::string> permissions;
    std::string token;
    Session::StateHandler handler;
    int tokens = 0;
    int posts = 0;

    std::vector<OpenRecord> opens;
    std::vector<GraphRecord> graphRequests;
    std::vector<DialogRecord> dialogs;
    std::vector<std::string> openedURLs;
    int activations = 0;
    int publishRequests = 0;
};

FakeState& TheFakeState();
// As the library does: a later turn of the main run loop (at once without an application).
void Deliver(std::function<void()> call);
// Moves the session to the state and tells the kept handler.
void ChangeState(SessionState state, const std::optional<Error>& error);
}  // namespace facebooksdk
