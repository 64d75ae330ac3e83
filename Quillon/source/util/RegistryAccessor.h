#pragma once
// Scoped access to the process-wide registry: one JSON Object kept encrypted in
// "quillon.registry" in the application-data folder. An accessor holds the
// registry's recursive lock for its whole life; the outermost one loads the
// file, and every one writes it back when it closes. Nothing reaches the
// caller: load and write failures are logged.
//
// A missing file starts an empty registry. A file that cannot be read is left
// alone: the accessors of that load do not write. A file that cannot be decoded
// is kept aside as "quillon.registry.bad" before a new one is written.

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

    // Use only while holding an accessor.
    static JSON& getRegistry();

private:
    lang::Mutex* m_lock;
};

}
