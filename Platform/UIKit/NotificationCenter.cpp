/*
 * Keeps a flat list of observers in the order they were added and calls the matching ones in turn,
 * before Post returns. Each entry carries an id that is not reused, and Post works from ids rather
 * than positions, because a handler may change the list while it is being served. There is no
 * lock, so every call belongs on one thread.
 */
#include "Platform/UIKit/NotificationCenter.h"

#include <algorithm>

namespace uikit
{
const char* const kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
const char* const kApplicationDidReceiveMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";
const char* const kApplicationSignificantTimeChangeNotification = "UIApplicationSignificantTimeChangeNotification";
const char* const kApplicationWillChangeStatusBarFrameNotification = "UIApplicationWillChangeStatusBarFrameNotification";
const char* const kApplicationWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";

NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::AddObserver(const void* observer, const std::string& name, Handler handler,
                                     const void* object)
{
    // An observer added twice for one name holds two entries and is called twice a post; either
    // removal takes both.
    m_Entries.push_back(Entry{observer, name, object, std::move(handler), m_NextID++});
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [&](const Entry& entry) { return entry.observer == observer; }),
                    m_Entries.end());
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name)
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [&](const Entry& entry) { return entry.observer == observer && entry.name == name; }),
                    m_Entries.end());
}

void NotificationCenter::Post(const Notification& notification)
{
    // Say ids 0, 1 and 2 match and the handler of 0 removes 1 and adds 3: 1 is no longer found and
    // is skipped, 2 still runs, and 3 waits for the next post.
    std::vector<uint64_t> targets;
    // An entry tied to an object is passed over when the post names another object or null.
    for (const Entry& entry : m_Entries)
        if (entry.name == notification.name && (entry.object == nullptr || entry.object == notification.object))
            targets.push_back(entry.id);
    // Handlers may add or remove observers; each target is looked up again.
    for (uint64_t id : targets)
    {
        auto found = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& entry) { return entry.id == id; });
        if (found == m_Entries.end())
            continue;
        // A copy, since the handler may remove its own entry or grow the list, which would destroy
        // or move the stored function while it runs.
        Handler handler = found->handler;
        handler(notification);
    }
}

void NotificationCenter::Post(const std::string& name, const void* object)
{
    Notification notification;
    notification.name = name;
    notification.object = object;
    Post(notification);
}
}  // namespace uikit
