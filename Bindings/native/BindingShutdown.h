#pragma once
// The binding shutdown: frees what the bindings keep for the life of the process (the services
// every manager made, and what later parts of the bindings register here, such as the social
// director and the callback handle tables). The program calls it once at its end, tests after
// each case, so that nothing the bindings made is left for the leak check and no thread of a
// service (the analytics dispatcher, the ads' install report) outlives the program's statics. Service managers and
// the proxies' objects stay with their owners; managers still alive forget their services first.
namespace svc::bind {

using ShutdownStep = void (*)();

// Steps run in the reverse order of their registration, before the services go; adding one twice
// keeps one.
void addShutdownStep(ShutdownStep step);
void shutdown();

}  // namespace svc::bind
