/*
 * Plays the requests dialog and the recipient cache against the shared fake state, showing
 * nothing. Both functions work out their result at the call and hand only the callback to Deliver.
 */
#include "Platform/FacebookSdk/RequestsDialog.h"

#include "Platform/FacebookSdk/FakeState.h"

namespace facebooksdk
{
void FrictionlessRecipientCache::PrefetchAndCacheForSession(Session& session,
                                                            std::function<void(const std::optional<Error>&)> completion)
{
    const std::optional<Error> error =
        session.IsOpen() ? std::nullopt : std::optional<Error>(Error{5, "The session is not open."});
    // Set before the completion runs. A prefetch on a closed session also clears an earlier
    // success.
    m_Prefetched = !error.has_value();
    Deliver([completion, error]() {
        if (completion)
            completion(error);
    });
}

void PresentRequestsDialogModally(Session&, const std::string& message, const std::string& title,
                                  const std::map<std::string, std::string>& parameters, DialogHandler handler,
                                  FrictionlessRecipientCache* cache)
{
    FakeState& fake = TheFakeState();
    // The cache is read now, so a prefetch made after this call does not change the record.
    fake.dialogs.push_back(
        DialogRecord{message, title, parameters, cache != nullptr, cache != nullptr && cache->IsPrefetched()});
    // Copied so that a script changed before delivery affects only later dialogs.
    const DialogResult result = fake.dialogResult;
    const std::string url = fake.dialogURL;
    const std::optional<Error> error = fake.dialogError;
    Deliver([handler, result, url, error]() {
        if (handler)
            handler(result, url, error);
    });
}
}  // namespace facebooksdk
