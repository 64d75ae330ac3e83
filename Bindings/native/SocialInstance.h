#pragma once
// The process-wide social service as the bindings see it. Their director of the facade is made
// once, when the bindings start (the first registration of the script side's callbacks, or the
// first call here, whichever comes first: the making is thread-safe), and becomes the client's
// default instance; the client's current instance is answered, which is that director unless a
// test or the host installed another.
namespace svc {
class Social;
}

namespace svc::bind {

svc::Social* socialDirector();

}  // namespace svc::bind
