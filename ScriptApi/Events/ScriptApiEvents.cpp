/*
 * Builds the one list of managed classes for stored calls, run-time calls and script events, and
 * hands it out by reference. Naming each class here makes the linker keep the code that registers
 * it. The list mixes plain classes, the open definition of the fixed-argument call, and closed
 * instances of the generic events and calls.
 */
#include "ScriptApi/Events/ScriptApiEvents.h"

#include "ScriptApi/Events/FixedArgumentCall.h"
#include "ScriptApi/Events/ScriptEvent.h"

const std::vector<managed::Class*>& RegisterScriptApiEventsClasses()
{
    using namespace ZelvoEngine;
    using ObjectRef = managed::Ref<managed::Object>;
    using StringRef = managed::Ref<managed::String>;
    // A function-local static is filled once, on the first call; later calls skip the StaticClass
    // calls and get the same vector.
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<StoredCallMode>(),
        managed::ClassOf<StoredCallState>(),
        StoredCallArguments::StaticClass(),
        StoredCall::StaticClass(),
        StoredCallGroup::StaticClass(),
        EventCall::StaticClass(),
        ActionEventCall<>::StaticClass(),
        EventCallList::StaticClass(),
        ScriptEventBase::StaticClass(),
        ScriptEvent<>::StaticClass(),
        FixedArgumentCallDefinition(),
        // The instances the system uses; reference types stand for all of theirs.
        ScriptEvent<StringRef>::StaticClass(),
        ScriptEvent<float>::StaticClass(),
        ScriptEvent<bool>::StaticClass(),
        ScriptEvent<Color>::StaticClass(),
        ScriptEvent<Vector2>::StaticClass(),
        ScriptEvent<ObjectRef, ObjectRef>::StaticClass(),
        ScriptEvent<ObjectRef, ObjectRef, ObjectRef>::StaticClass(),
        ScriptEvent<ObjectRef, ObjectRef, ObjectRef, ObjectRef>::StaticClass(),
        ActionEventCall<int32_t>::StaticClass(),
        FixedArgumentCall<float>::StaticClass(),
        FixedArgumentCall<int32_t>::StaticClass(),
        FixedArgumentCall<bool>::StaticClass(),
        FixedArgumentCall<ObjectRef>::StaticClass(),
    };
    // The reference stays valid after the return because the vector has static storage.
    return s_Classes;
}
