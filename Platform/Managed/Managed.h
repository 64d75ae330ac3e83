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
// C++ state that script code does not see (a container, a native handle) is registered with
// MANAGED_NATIVE_FIELD(m_Entries): not a field of the metadata, but the checks below know that
// its bytes are accounted for.
//
// ---- Interfaces, class templates and the class library: one class in the whole form ----
//
// An interface is a stateless C++ class of pure virtual methods (MANAGED_INTERFACE), registered
// like a class. An interface that extends another derives from it virtually (and declares it with
// builder.Implements<I>()), so that one class can implement two of them.
//
//     class IScoreListener {
//         MANAGED_INTERFACE(IScoreListener)
//         virtual void OnLevelCompleted(managed::Ref<managed::String> level, float seconds) = 0;
//     };
//     MANAGED_REGISTER(Game::IScoreListener, "GameScripts", "", "IScoreListener")
//     {
//         MANAGED_METHOD(OnLevelCompleted);                  // dispatched to the implementation
//     }
//
// Every instance of a class template is a class of its own, registered on first use with the
// template's name ("SingletonBehaviour`1") and the instance's type arguments (value type and
// interface templates use MANAGED_GENERIC_VALUE_TYPE and MANAGED_GENERIC_INTERFACE, as
// KeyValuePair and IComparer do). Its registration block is in the header, after the class:
//
//     template <class T>
//     class SingletonBehaviour : public MonoBehaviour {
//         MANAGED_GENERIC_CLASS(SingletonBehaviour, MonoBehaviour, "GameScripts", "", "SingletonBehaviour`1")
//     public:
//         static managed::Ref<T> s_Instance;
//         static managed::Ref<T> get_Instance() { return s_Instance; }
//     };
//     template <class T> managed::Ref<T> SingletonBehaviour<T>::s_Instance;
//     template <class T>
//     MANAGED_REGISTER_GENERIC(SingletonBehaviour<T>)
//     {
//         MANAGED_STATIC_FIELD(s_Instance);
//         MANAGED_METHOD(get_Instance);
//     }
//
// A class deriving from an instance is an ordinary class (a parent whose name holds a comma needs
// an alias); it implements an interface as an extra C++ base after its object root and declares
// it. Strings, collections and formatting come from the class library (Platform/Managed/<Area>:
// Text, Time, Collections, Xml, Crypto, IO, Reflection; ClassLibrary/ClassLibrary.h registers it):
//
//     class Scoreboard : public SingletonBehaviour<Scoreboard>, public IScoreListener {
//         MANAGED_CLASS(Scoreboard, SingletonBehaviour<Scoreboard>)
//     public:
//         managed::Ref<managed::Dictionary<managed::Ref<managed::String>, float>> m_BestTimes;
//         void Awake();
//         void OnLevelCompleted(managed::Ref<managed::String> level, float seconds) override;
//         managed::Ref<managed::String> Describe();
//     };
//
//     MANAGED_REGISTER(Game::Scoreboard, "GameScripts", "", "Scoreboard")
//     {
//         builder.Implements<Game::IScoreListener>();
//         MANAGED_FIELD(m_BestTimes);
//         MANAGED_METHOD(Awake);
//         MANAGED_METHOD(OnLevelCompleted);
//         MANAGED_METHOD(Describe);
//     }
//
//     void Scoreboard::Awake() {
//         s_Instance = managed::Ref<Scoreboard>(this);
//         m_BestTimes = managed::New<managed::Dictionary<managed::Ref<managed::String>, float>>();
//     }
//     void Scoreboard::OnLevelCompleted(managed::Ref<managed::String> level, float seconds) {
//         float best = 0;                                      // Add would throw for a key that is there
//         if (!m_BestTimes->TryGetValue(level, best) || seconds < best) m_BestTimes->set_Item(level, seconds);
//     }
//     managed::Ref<managed::String> Scoreboard::Describe() {
//         using namespace managed;
//         auto parts = New<List<Ref<String>>>();
//         for (const auto& [level, seconds] : *m_BestTimes)    // insertion order
//             parts->Add(Format("{0} {1:F2} s", ToUpper(level), seconds));
//         return MANAGED_STR("Best: ") + Join(MANAGED_STR(", "), parts->ToArray());  // "Best: LEVEL_1 9.25 s, ..."
//     }
//
// Class::Implements and IsSubclassOf answer through bases and extended interfaces;
// Class::FindInterfaceImplementation gives the method to invoke for an interface method.
// Ref<IScoreListener> holds the implementing object like any other reference (and converts to
// Ref<Object>). The platform's interfaces have the same form: IEnumerable, IDisposable,
// IComparer<T> and the IEnumerator interface, whose C++ class is Enumerator (IEnumerator, the
// return type of iterator methods, is a reference to one).
// MANAGED_STR makes a string once; numbers parse and print in the invariant culture
// (Int32::Parse, Single::ToString(v, "R")); a missing key throws KeyNotFoundException, a bad
// format FormatException, like the platform's.
//
// ---- Rules ------------------------------------------------------------------------------
//
// - Register every field. The collector and the reachability walk follow the registered Ref
//   fields; a reference kept anywhere else must be reported by overriding VisitReferences and
//   registering the class with builder.HiddenReferences().
// - Registration is checked when a class registers (RegistrationCheck.h): fields in declaration
//   order that, with native fields and interfaces, cover the class's storage; message methods
//   that a base names (ListDeclaredEngineMethods, with MANAGED_LIST_IF_DECLARED) registered. A
//   problem ends the test build at once.
// - Create objects with managed::New<T>(args...), never with new or on the stack. New<T>() with
//   no arguments also runs Construct() when the class (or a base) has one. The C++ default
//   constructor only initialises the object's own fields: the engine creates objects through it
//   without running any script constructor (Class::CreateInstance).
// - Object is the first base of every class, so its header stays at offset 0. Interfaces are
//   extra bases after it (see above).
// - `if (ref)`, == and != are the script-level tests (engine-object proxies count as null once
//   their engine object is gone); ref.IsNull() and ReferenceEquals ask about the pointer only.
//   Dereferencing a null Ref throws NullReferenceException; RequireAlive(ref) also throws for a
//   gone engine object (Object::CreateMissingReferenceException says what).
// - Throw script-level exceptions with managed::Throw<ArgumentException>("text"); the invocation
//   that called into script code catches them, so no C++ exception reaches engine code.
// - A List changed while a range-for runs over it throws InvalidOperationException at the next step.
// - Finalize() overrides run on the main thread after a collection (Finalizer.h);
//   Finalizers::Suppress is GC.SuppressFinalize.
// - Engine code holds script objects through GC handles; a Ref held in C++ (a local, a coroutine
//   frame, a lambda) makes its object a root of the reachability walk.
// - Threads other than the main one touch script objects only inside an ObjectReadScope
//   (SafePoint.h), which holds collections back.
// - Each library that defines script-level classes offers one function that registers them all
//   and returns them (RegisterCorlibClasses here, Register<Area>Library in the class library,
//   RegisterClassLibrary for all of it), called at start-up: a class that nothing in C++ names
//   would otherwise be left out of a static library's link. A test linking the library whole
//   proves it complete with FindClassesLeftOut.
#include "Platform/Managed/AppDomain.h"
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
#include "Platform/Managed/IComparer.h"
#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/IEnumerable.h"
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
