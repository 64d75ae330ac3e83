#pragma once
// Every binding service alive in the process, in creation order. A service held until the end of
// the program would never be freed otherwise: the binding shutdown frees what is left here
// (BindingShutdown.h).
#include <vector>

namespace svc {
class Service;
}

namespace svc::bind {

class ServiceRegistry {
public:
    static void add(Service* service);
    static void remove(Service* service);
    static std::vector<Service*> all();
    // Destroys every service still alive, the newest first, so that the identity the others were
    // made over goes last.
    static void destroyAll();
};

}  // namespace svc::bind
