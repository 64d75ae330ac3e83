#pragma once
// The managed runtime: script-level classes as C++ classes with registered metadata.
//
// ---- Writing a script-level class -------------------------------------------------------
//
// Header: derive from managed::Object (or a script-level base) and put MANAGED_CLASS first.
//
//     namespace Game {
//     class Wheel : public PartBase {
//         MANAGED_CLASS(Wheel, PartBase)
//     public:
//         float m_MaxSpeed = 0;                              // fields: plain values ...
//         managed::Ref<ZelvoEngine::Transform> m_Axle;       // ... and Ref<T> for objects
//         managed::Ref<managed::List<managed::Ref<Spoke>>> m_Spokes;
//         static managed::Ref<Wheel> s_Last;                 // statics are roots of the reachability walk
//
//         void Construct();                                  // optional parameterless script constructor
//         void Awake() override;                             // overrides a virtual of PartBase
//         void FixedUpdate();
//         float get_Speed() const;                           // properties are get_X / set_X
//         managed::IEnumerator Spin(float seconds);          // iterator methods are C++20 coroutines
//     };
//     }
//
// Source: one registration block at global scope, listing fields and methods in declaration
// order. Offsets (counting the 16-byte header), type codes and invokers come from the members.
//
//     MANAGED_REGISTER(Game::Wheel, "GameScripts", "", "Wheel")
//     {
//         MANAGED_FIELD(m_MaxSpeed);
//         MANAGED_FIELD(m_Axle).Attribute(managed::New<ZelvoEngine::SerializeField>());
//         MANAGED_FIELD(m_Spokes).Private();
//         MANAGED_STATIC_FIELD(s_Last);
//         MANAGED_METHOD(Awake).Virtual();
//         MANAGED_METHOD(FixedUpdate);
//         MANAGED_METHOD(get_Speed);
//         MANAGED_METHOD(Spin);
//     }
//
// Value types are plain structs with MANAGED_VALUE_TYPE(Name) in the body (no data added, the
// layout stays) and the same registration block; enums use MANAGED_ENUM_DECL beside the enum and
// MANAGED_ENUM in the .cpp, inside the enum's namespace.
//
// ---- Rules ------------------------------------------------------------------------------
//
// - Register every field. The collector and the reachability walk follow the registered Ref
//   fields; a reference kept anywhere else must be reported by overriding VisitReferences and
//   registering the class with builder.HiddenReferences().
// - Create objects with managed::New<T>(args...), never with new or on the stack. New<T>() with
//   no arguments also runs Construct() when the class (or a base) has one. The C++ default
//   constructor only initialises the object's own fields: the engine creates objects through it
//   without running any script constructor (Class::CreateInstance).
// - Object is the first base of every class, so its header stays at offset 0. Interfaces that
//   carry no state may be extra C++ bases, listed after, and declared with builder.Implements<I>().
// - `if (ref)`, == and != are the script-level tests (engine-object proxies count as null once
//   their engine object is gone); ref.IsNull() and ReferenceEquals ask about the pointer only.
// - Throw script-level exceptions with managed::Throw<ArgumentException>("text"); the invocation
//   that called into script code catches them, so no C++ exception reaches engine code.
// - Each library that defines script-level classes registers them at start-up through their
//   MANAGED_REGISTER blocks; a library linked only for classes nobody names in C++ should offer
//   one function that calls their StaticClass(), so that lookups by name find them.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Attribute.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Collector.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Finalizer.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Invocation.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Liveness.h"
#include "Platform/Managed/Ref.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/RegistrationCheck.h"
#include "Platform/Managed/RuntimeType.h"
#include "Platform/Managed/SafePoint.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/Thread.h"
#include "Platform/Managed/Utf.h"
#include "Platform/Managed/WeakRef.h"
