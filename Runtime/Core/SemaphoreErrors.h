#pragma once
// Shared failure report of the semaphores.

// verb: "open", "close", "wait on" or "post to".
void ReportSemaphoreFailure(const char* verb, int error);
