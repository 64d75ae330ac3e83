#pragma once

#include <cstdint>
#include <string>

namespace io {

// One result of a directory search: a path relative to the search's base
// folder and what it names.
struct DirEntry
{
    enum Kind : int32_t
    {
        File = 1,
        Directory = 2,
    };

    std::string path;
    int32_t kind;

    bool operator==(const DirEntry& other) const { return path == other.path && kind == other.kind; }
};

}
