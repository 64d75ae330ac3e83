#pragma once
// The folders the client keeps its files in. The cloud core sets them once at
// start-up; until then the application-data folder is "." and the cache folder
// defaults, when first asked for, to the application-data folder joined with
// "Quillon-Cache".

#include <string>

#include "Quillon/source/io/Path.h"

namespace io {

void setResourcePath(const std::string& path);
void setAppDataPath(const std::string& path);
void setCachePath(const std::string& path);

std::string getResourcePath();
std::string getAppDataPath();
std::string getCachePath();

// The folder joined with a name given by a caller. Names can come from servers,
// so a name whose normalised path leaves the folder ("..", "a/../../b") is
// refused with io::IOException before anything touches the disk.
Path pathBelow(const std::string& folder, const std::string& name);

}
