#pragma once
// What the library answers, as tests script it, and what it was asked. By
// default no token is stored, a login succeeds with the permissions asked
// for, publish permissions are granted, "me" answers {"id": "100", "name":
// "Fay Player", "username": "fay"}, other GET paths {"data": []}, POST paths
// {"id": "post-<n>"}, the dialog completes with "fbconnect://success?request=1",
// and opened URLs are not the library's. Main thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/FacebookSdk/FacebookError.h"
#include "Platform/FacebookSdk/RequestsDialog.h"

namespace facebooksdk
{
struct GraphRecord
{
    std::string path;  // "me" for the user, "status" for a status update
    std::map<std::string, std::string> parameters;
    std::string method;
};

struct DialogRecord
{
    std::string message;
    std::string title;
    std::map<std::string, std::string> parameters;
    bool withCache = false;
    bool cachePrefetched = false;
};

struct OpenRecord
{
    std::vector<std::string> permissions;
    bool allowLoginUI = false;
};

class ScriptedFacebook
{
public:
    // Closed, default answers, nothing recorded.
    static void Reset();

    static void SetStoredToken(bool stored);
    // Null: the login succeeds; else the player refuses with this error.
    static void SetLoginError(std::optional<Error> error);
    static void SetPublishError(std::optional<Error> error);
    // The next request of the method and path answers with the body (or the error); it stays for later ones.
    static void SetGraphAnswer(const std::string& method, const std::string& path, const std::string& body);
    static void SetGraphError(const std::string& method, const std::string& path, const Error& error);
    static void SetDialogAnswer(DialogResult result, const std::string& resultURL, std::optional<Error> error);
    static void SetConsumesOpenedURLs(bool consumes);
    // The library extends the token: the kept state handler hears the extended state.
    static void ExtendToken();

    static std::vector<OpenRecord> GetOpens();
    static std::vector<GraphRecord> GetGraphRequests();
    static std::vector<DialogRecord> GetDialogs();
    static std::vector<std::string> GetOpenedURLs();
    static int GetActivations();
    static int GetPublishRequests();
};
}  // namespace facebooksdk
