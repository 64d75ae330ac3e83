#pragma once

namespace svc {
namespace analytics {

class StoredLogs;

// Shrinks the logs' encoded size towards `ratio` of what it is, oldest first:
// whole logs from the front, then the oldest events of the first remaining
// log. It stays just above the target: a removal that would reach it or go
// below is not made.
void trimLogs(StoredLogs& logs, float ratio);

}
}
