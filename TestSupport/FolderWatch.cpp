/*
 * Turns the inotify records of one folder into short texts: the constructor opens the descriptor
 * and adds the watch, and Events() drains what has queued up since.
 */
#include "TestSupport/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {

FolderWatch::FolderWatch(const std::string& folder)
{
    // Non-blocking, so that the read in Events() fails once the queue is empty instead of waiting.
    m_Descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_Descriptor < 0 ||
        ::inotify_add_watch(m_Descriptor, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_OPEN) < 0)
        throw std::runtime_error("cannot watch " + folder);
}

FolderWatch::~FolderWatch()
{
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
}

std::vector<std::string> FolderWatch::Events()
{
    std::vector<std::string> events;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;)
    {
        const ssize_t count = ::read(m_Descriptor, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        for (ssize_t offset = 0; offset < count;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // A record is its header plus len bytes of padded name, so the step differs per
            // record.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            // The first matching bit decides the text. A record without a name concerns the folder
            // itself; opening a file inside gives no text.
            if (event->mask & IN_CREATE)
                events.push_back("made " + name);
            else if (event->mask & IN_MOVED_TO)
                events.push_back("moved " + name);
            else if (event->mask & IN_CLOSE_WRITE)
                events.push_back("wrote " + name);
            else if ((event->mask & IN_OPEN) && name.empty())
                events.push_back("opened the folder");
        }
    }
    return events;
}

}
