#pragma once
// The app-requests dialog, shown modally over the application, and the
// recipient cache that lets requests to known friends go without it.
// Answers come in a later turn of the main run loop. Main thread.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Platform/FacebookSdk/FacebookError.h"

namespace facebooksdk
{
class Session;

class FrictionlessRecipientCache
{
public:
    void PrefetchAndCacheForSession(Session& session, std::function<void(const std::optional<Error>&)> completion);
    bool IsPrefetched() const { return m_Prefetched; }

private:
    bool m_Prefetched = false;
};

enum DialogResult
{
    kDialogNotCompleted = 0,
    kDialogCompleted = 1,
};

using DialogHandler = std::function<void(DialogResult result, const std::string& resultURL,
                                         const std::optional<Error>& error)>;

// The cache may be null.
void PresentRequestsDialogModally(Session& session, const std::string& message, const std::string& title,
                                  const std::map<std::string, std::string>& parameters, DialogHandler handler,
                                  FrictionlessRecipientCache* cache);
}  // namespace facebooksdk
