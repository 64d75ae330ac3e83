#pragma once
// Directory operations: create, list, delete recursively, rename and the in-use test.

#include <set>
#include <string>

// False when a regular file is at the path; true when the directory exists or was made.
bool MakeDirectory(const std::string& path);
// Creates missing parents first; true when the folder exists afterwards.
bool CreateDirectoryRecursive(const std::string& path);

// Names the listing leaves out: empty, hidden ('.'), "cvs", backups ('~') and ".tmp" files.
bool IsSkippedDirectoryEntry(const char* name, size_t length);
// Inserts path/entry for every entry that is not skipped; not recursive.
bool GetFolderContentsAtPath(const std::string& path, std::set<std::string>& contents);

// Deletes a file, or a folder with everything in it (links are removed, not followed).
bool DeleteFileOrDirectory(const std::string& path);
bool RenamePath(const std::string& from, const std::string& to);
// A file is in use when it cannot be opened or exclusively locked; a folder when
// anything listed in it is.
bool IsPathInUse(const std::string& path);
