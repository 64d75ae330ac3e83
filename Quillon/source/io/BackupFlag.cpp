#include "Quillon/source/io/BackupFlag.h"

namespace io {

void setExcludeFromBackupFlag_iOS(const std::string&, bool) {}

}
