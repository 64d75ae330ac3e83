#pragma once
// Loads the sharing dialog's preview pictures, one after another on a thread
// of its own: an HTTP(S) GET of at most 10 seconds and 8 MiB. Any thread.

#include <functional>
#include <string>

namespace svc {

class SocialImageLoader
{
public:
    // The bytes, or false when the load failed; called on the loader's thread.
    using Completion = std::function<void(bool loaded, const std::string& bytes)>;

    static void load(const std::string& url, Completion completion);
    // Returns once every load queued before the call has ended.
    static void waitUntilIdle();
};

}
