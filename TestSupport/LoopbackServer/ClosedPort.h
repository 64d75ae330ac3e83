#pragma once
// A port on 127.0.0.1 that nothing listens on, for tests of refused connections.

namespace testsupport {

// Bound once and released, so the system just handed it out and no server holds it.
int closedLoopbackPort();

}
