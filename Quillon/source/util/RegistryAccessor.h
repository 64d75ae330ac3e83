#pragma once
// Scoped access to the process-wide registry: one JSON Object kept encrypted in
// "quillon.registry" in the application-data folder. An accessor holds the
// registry's recursive lock for its whole life; the outermost one also locks
// the file against other processes (RegistryFileLock), loads it, and every
// accessor writes it back when it closes. Load and write failures are logged;
// a caller that must know whether its change was saved calls save.
//
// A lock another process holds past the store wait (files::FileLock) is a write
// failure: the accessors read the registry as this process holds it and write
// nothing, and the next accessor that takes the lock lays the keys they changed
// over what the file holds then and writes them. The outermost accessor clears
// the temporary files killed writes left. A missing file starts an empty
// registry. A file that cannot be read is left alone: the accessors of that
// load do not write. A file that cannot be decoded is kept aside as
// "quillon.registry.bad." and a unique ending (files::SetAside) before a new one
// is written.

#include "Quillon/source/util/JSON.h"

namespace lang {
class Mutex;
}

namespace util {

class RegistryAccessor
{
public:
    RegistryAccessor();
    ~RegistryAccessor();
    RegistryAccessor(const RegistryAccessor&) = delete;
    RegistryAccessor& operator=(const RegistryAccessor&) = delete;

    // Writes the registry now and throws (io::IOException, lang::Exception)
    // when it was not saved, also when a file that could not be read is being
    // left alone. Call it last: the accessor's end then writes nothing more.
    void save();

    // Use only while holding an accessor.
    static JSON& getRegistry();

private:
    lang::Mutex* m_lock;
    bool m_saved;
};

}
