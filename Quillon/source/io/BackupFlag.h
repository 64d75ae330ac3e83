#pragma once

#include <string>

namespace io {

// Marks a file as excluded from the device's backups. Linux devices have no
// such backups: this does nothing.
void setExcludeFromBackupFlag_iOS(const std::string& path, bool exclude);

}
