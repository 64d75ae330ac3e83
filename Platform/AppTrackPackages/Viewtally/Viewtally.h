#pragma once
// The Viewtally audience-measurement package as its callers see it: the
// application context, a debug flag, the customer id (C2), the publisher
// secret, and reports of the application entering and leaving the
// foreground. Nothing leaves the machine: the package writes down what it
// was given, for tests to read. Main thread.

#include <string>
#include <vector>

namespace viewtally
{
void SetAppContext();
void SetDebug(bool debug);
void SetCustomerC2(const std::string& c2);
void SetPublisherSecret(const std::string& secret);
void OnEnterForeground();
void OnExitForeground();

namespace control
{
// The calls in order: "appContext", "debug 0|1", "c2 <id>", "secret",
// "enter", "leave" (the secret itself is kept apart).
const std::vector<std::string>& GetCalls();
const std::string& GetPublisherSecret();
void Reset();
}  // namespace control
}  // namespace viewtally
