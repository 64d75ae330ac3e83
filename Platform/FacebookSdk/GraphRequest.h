#pragma once
// Requests of the social graph. The answer is the body the graph sent (JSON
// text, as the graph writes it) or an error; it comes in a later turn of the
// main run loop (at once without an application). Main thread.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Platform/FacebookSdk/FacebookError.h"

namespace facebooksdk
{
using GraphHandler = std::function<void(const std::string& body, const std::optional<Error>& error)>;
using GraphParameters = std::map<std::string, std::string>;

// The signed-in user ("me").
void StartForMe(GraphHandler handler);
// The method is "GET" or "POST".
void StartWithGraphPath(const std::string& path, const GraphParameters& parameters, const std::string& method,
                        GraphHandler handler);
// A status update without place and tags.
void StartForPostStatusUpdate(const std::string& message, GraphHandler handler);
}  // namespace facebooksdk
