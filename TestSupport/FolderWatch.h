#pragma once
// What happens to the names of one folder, in the order the system reports it (inotify), so a test
// sees the temporary files a writer makes, the files it writes and when it syncs the folder.

#include <string>
#include <vector>

namespace testsupport {

class FolderWatch
{
public:
    // Throws std::runtime_error when the folder cannot be watched.
    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The events since the last call: "made <name>" (created or linked), "moved <name>" (renamed
    // to the name), "wrote <name>" (a file opened for writing was closed), and "opened the folder"
    // (as a folder sync, or a listing, opens it).
    std::vector<std::string> Events();

private:
    int m_Descriptor = -1;
};

}
