/*
 * Records graph requests in the shared fake state and answers them from the tests' scripts or from
 * defaults. The public functions only choose method, path and parameters; Answer does the rest.
 * The answer is settled when the request is made, and only the handler's call goes through
 * Deliver.
 */
#include "Platform/FacebookSdk/GraphRequest.h"

#include "Platform/FacebookSdk/FakeState.h"

namespace facebooksdk
{
namespace
{
void Answer(const std::string& method, const std::string& path, const GraphParameters& parameters,
            GraphHandler handler)
{
    FakeState& fake = TheFakeState();
    fake.graphRequests.push_back(GraphRecord{path, parameters, method});
    GraphScript answer;
    // The same key the script setters build, for example "GET me".
    const auto scripted = fake.graph.find(method + " " + path);
    // A closed session outranks any script. Only unscripted posts advance the counter: the first
    // gives "post-1", the next "post-2".
    if (!Session::Active().IsOpen())
        answer.error = Error{190, "An active access token must be used."};
    else if (scripted != fake.graph.end())
        answer = scripted->second;
    else if (path == "me")
        answer.body = "{\"id\":\"100\",\"name\":\"Fay Player\",\"username\":\"fay\"}";
    else if (method == "POST")
        answer.body = "{\"id\":\"post-" + std::to_string(++fake.posts) + "\"}";
    else
        answer.body = "{\"data\":[]}";
    Deliver([handler, answer]() {
        if (handler)
            handler(answer.body, answer.error);
    });
}
}  // namespace

void StartForMe(GraphHandler handler) { Answer("GET", "me", {}, std::move(handler)); }

void StartWithGraphPath(const std::string& path, const GraphParameters& parameters, const std::string& method,
                        GraphHandler handler)
{
    Answer(method, path, parameters, std::move(handler));
}

void StartForPostStatusUpdate(const std::string& message, GraphHandler handler)
{
    // Scripts for status updates therefore go under "POST status".
    Answer("POST", "status", {{"message", message}}, std::move(handler));
}
}  // namespace facebooksdk
