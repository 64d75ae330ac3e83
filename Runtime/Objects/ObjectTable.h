#pragma once
// The process-wide object table and its lock (ObjectTableLock). Only the main
// thread inserts and erases, always under the lock; other threads look up
// only under the lock. Other modules take the lock with LockObjectCreation.

class IDToObjectMap;
class Mutex;

IDToObjectMap& GetObjectTable();
Mutex& GetObjectTableLock();

// The next run-time instance ID; the caller holds ObjectTableLock.
int TakeRuntimeInstanceIDUnlocked();
