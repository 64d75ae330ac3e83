#pragma once
// How Game Center answers reach script code: direct calls of the named static methods of the
// script-level GameCenterPlatform (found through the common script classes), each with no
// argument, an int, an array, or a record or a texture and an index; calls of a GcLeaderboard's own
// methods; and the hand-over of the service's answers, which come on its thread, to the main
// thread's next run-loop turn. Script code runs on the main thread only.

#include <cstdint>
#include <functional>

namespace managed
{
class ArrayBase;
class Class;
class Object;
}  // namespace managed

// Main thread. A method the class lacks is logged and not called; a script exception is logged by
// the invocation and goes no further.
void InvokeGameCenterCallback(const char* methodName);
void InvokeGameCenterCallback(const char* methodName, int32_t value);
void InvokeGameCenterCallback(const char* methodName, managed::ArrayBase* array);
// A record by value: `boxedRecord` is the boxed value.
void InvokeGameCenterRecordCallback(const char* methodName, managed::Object* boxedRecord, int32_t index);
// A texture (or null) and an index.
void InvokeGameCenterObjectCallback(const char* methodName, managed::Object* object, int32_t index);

// An instance method of a script object by name, with one argument: an array (called only when the
// method takes one argument), a boxed record, a 32-bit unsigned value or an object.
void InvokeGameCenterOwnerArray(managed::Object* owner, const char* methodName, managed::ArrayBase* array);
void InvokeGameCenterOwnerRecord(managed::Object* owner, const char* methodName, managed::Object* boxedRecord);
void InvokeGameCenterOwnerUInt32(managed::Object* owner, const char* methodName, uint32_t value);
void InvokeGameCenterOwnerObject(managed::Object* owner, const char* methodName, managed::Object* object);

// The script class the answers go to; null before the script manager is loaded or without the class.
managed::Class* GetGameCenterScriptClass();

// Any thread: the work runs on the main thread's next run-loop turn (without a running application,
// at the player loop's next pass over queued script calls).
void RunGameCenterWorkOnMainThread(std::function<void()> work);
