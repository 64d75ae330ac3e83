#pragma once

#include "Quillon/source/io/AtomicFileOutputStream.h"

namespace io {

// Writes a file below the application-data folder without ever leaving it
// half-written (see AtomicFileOutputStream).
class AppDataOutputStream : public AtomicFileOutputStream
{
public:
    // Throws io::IOException, also for a name that leads outside the folder.
    // With `ownerOnly` the file is readable and writable by the user alone.
    explicit AppDataOutputStream(const std::string& name, bool ownerOnly = false);
};

}
