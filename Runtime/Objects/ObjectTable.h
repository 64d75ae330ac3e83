#pragma once
// The process-wide object table and its lock (ObjectTableLock). Only the main
// thread inserts and erases, always under the lock; other threads look up
// only under the lock. Other modules take the lock with LockObjectCreation.

#include <cstdint>

class IDToObjectMap;
class Mutex;

IDToObjectMap& GetObjectTable();
Mutex& GetObjectTableLock();

// Makes room in the table for that many more objects before a load, so that
// it is not rebuilt as they enter. Main thread only: it may rebuild the table,
// which the main thread reads without the lock. Takes the lock itself.
void ReserveObjectTable(int64_t additionalObjects);

// The next run-time instance ID; the caller holds ObjectTableLock.
int TakeRuntimeInstanceIDUnlocked();
