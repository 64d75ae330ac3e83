#pragma once
// Hands engine log entries to the script-level log callback ("Application.CallLogCallback"): the
// message, the stack trace and the log type (0 error, 1 assert, 2 warning, 3 log, 4 exception).
// Script code runs on the main thread only: entries logged on other threads (when the threaded flag
// asks for them) are queued and delivered on the main thread, in order, with the next frame's queued
// script calls.

// Installs the forwarder as the log callback, or removes it.
void SetLogForwarding(bool enabled, bool threaded);
bool IsLogForwardingEnabled();
