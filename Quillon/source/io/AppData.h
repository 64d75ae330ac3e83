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

// With `createFolders`, first makes the name's parent folder (and those above it).
lang::Ptr<AppDataOutputStream> openOutputStream(const std::string& name, bool createFolders);

}
}
