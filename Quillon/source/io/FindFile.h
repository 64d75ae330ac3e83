#pragma once
// The paths that match one file-name pattern in one folder, and with the
// Recursive flag in all its subfolders too, on the system's glob. Every match
// is collected at construction: the folder's own first, in glob's sorted
// order, then its subfolders' from the last listed to the first. "*" does not
// match names that begin with a dot, and a folder's "." and ".." are never
// matches. The folder part of the path is taken literally; only its file-name
// part is a pattern.
//
//   for (io::FindFile find(folder + "/*.png", 0); find.isValid(); find.next())
//       use(find.getData());
//
// Glob failures other than "no match" throw io::IOException; a path whose
// status cannot be read is logged and skipped while listing subfolders, and
// reported with zero attributes, time and size as a match. Recursion does not
// follow symbolic links to folders, so a link loop cannot make it endless.
// One thread.

#include <cstdint>
#include <string>

#include "Quillon/source/io/Path.h"
#include "Quillon/source/lang/Ptr.h"

namespace io {

class FindFile : public lang::Object
{
public:
    enum Flags : int32_t
    {
        Recursive = 1,
        // Only folders are wanted: glob may pass over files by their directory
        // entry's type. Every match is still one glob gave; other bits are kept
        // and change nothing.
        FoldersOnly = 4,
    };

    enum Attributes : int32_t
    {
        RegularFile = 1,
        WritableByOthers = 4,
        Folder = 8,
    };

    struct Data
    {
        int32_t attributes = 0;
        int64_t modificationTime = 0;  // seconds since 1970
        int64_t size = 0;
        Path path{""};  // folders end in "/"
    };

    FindFile(const std::string& path, int32_t flags);
    ~FindFile() override;

    bool isValid() const;
    // The current match; valid while isValid().
    const Data& getData() const;
    void next();

    class Impl;

private:
    lang::Ptr<Impl> m_impl;
};

}
