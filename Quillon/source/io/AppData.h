#pragma once
// Operations on names below the application-data folder. A name that leads
// outside the folder is refused with io::IOException.

#include <string>

#include "Quillon/source/io/AppDataOutputStream.h"

namespace io {
namespace appdata {

// A copy of the application-data folder.
std::string getPath();
bool exists(const std::string& name);
bool isDirectory(const std::string& name);
void createDirectory(const std::string& name, bool parents);

// Moves the file out of the way of the next write, to "<name><suffix>." and a
// unique ending beside it (files::SetAside), so that no earlier file set aside
// is replaced; answers the new name. Throws io::IOException when it was not moved.
std::string setAside(const std::string& name, const std::string& suffix);

// With `createFolders`, first makes the name's parent folder (and those above it).
lang::Ptr<AppDataOutputStream> openOutputStream(const std::string& name, bool createFolders);

}
}
