#pragma once
// What one declaration file says: the bound classes, each with its wrappers, service class,
// callback slots and container operation set. Plain data, filled by the parser and read by the
// emitters; README.md describes the text form.
#include <string>
#include <vector>

namespace bindgen {

// How one value crosses the boundary.
enum class Kind {
    Void,
    String,     // const char* in (null: "null string"), std::string native; a string-callback copy out
    Bool,       // int32_t 0 or 1
    Int32,
    UInt32,
    Int64,
    Float,
    Double,
    Byte,       // int32_t in, its low 8 bits
    Size,       // an unsigned count; size_t from the wrapper, uint32_t at script level
    Enum,       // int32_t, cast to the named enumeration
    Ref,        // const T& (address; null: "<T> const & type is null")
    MutRef,     // T& (address; null: "<T> & type is null")
    Value,      // T by value (address of a record to copy; null: "Attempt to dereference null <T>")
    Ptr,        // T* passed on unchecked
    New,        // result only: a new heap copy of a by-value result, owned by the caller
    Borrowed,   // result only: a T* the callee keeps
    Reference,  // result only: a T& the callee keeps (its address is returned)
    Callback,   // parameter of a client method: a callback handle (void*) bound to a slot of the
                // class's binding service; script code passes the game's delegate
    Keep,       // parameter of a client method: a strong handle (void*) of the proxy passed as an
                // earlier parameter, held by the call's function objects (<name>Token) so that the
                // record the client writes into later outlives the call
    Absent,     // parameter of a client method: a callback the form leaves out (no wire argument,
                // nothing at script level); the client gets an empty function object
};

struct TypeUse {
    Kind kind = Kind::Void;
    std::string cppType;  // the named type of Enum, Ref, MutRef, Value, Ptr, New, Borrowed, Reference
    std::string display;  // its spelling in null texts ("std::vector< std::string >")
    // Callback only, resolved after the whole file is read: the slot's name, the binding service
    // class (ServiceTime) and native type, and the slot's event (GetSucceeded).
    std::string slot;
    std::string service;
    std::string serviceNative;
    std::string event;
    // Callback only: the client may complete on another thread; the slot is reached on the thread
    // that made the call (posted to the client's event pump from any other).
    bool relayed = false;
    // Keep only: the parameter whose proxy the handle keeps.
    std::string kept;
    // Callback and Absent of a method with a Keep parameter: that parameter, whose token each
    // function object holds (an absent callback then still holds it and forwards nothing).
    std::string keptBy;
};

struct Param {
    TypeUse type;
    std::string name;
    int line = 0;
};

// A wrapper over a member or a free function.
struct Method {
    std::string name;            // svcbind_<Binding>_<name>, or svcbind_<name> for a function
    std::vector<Param> params;   // after self
    TypeUse result;
    std::string calls;           // native member or expression; empty: the member named `name`
    std::string proxyName;       // the proxy member's name; empty: `name`
    bool inProxy = true;
    bool isFunction = false;     // no self
    int line = 0;
};

struct Constructor {
    std::string suffix;          // svcbind_new_<Binding><suffix>
    std::vector<Param> params;
    std::string calls;           // an expression giving the new object; empty: new <native>(args)
    int line = 0;
};

struct Field {
    std::string name;
    std::string member;  // the native data member when it is named otherwise than the field
    TypeUse type;
    int line = 0;
};

// A callback slot of a binding service class: a virtual method with an empty body that a
// director overrides. Its first parameter is the callback handle.
struct Slot {
    std::string name;
    std::vector<Param> params;   // String is const std::string&, StringByValue std::string
    std::vector<bool> byValue;   // per parameter: a string passed by value
    TypeUse result;              // Void, Bool or String
    std::string event;           // the bridge's name for it (GetSucceeded); empty: no bridge callback
    std::string handleType;      // the handle's C++ type where the class declares its own slots;
                                 // empty: a pointer to the slot's function object type
    int line = 0;
};

// The binding service class the generator writes: the client class joined with svc::Service.
struct Service {
    std::string clientType;      // svc::Leaderboard
    bool clientFirst = false;    // layout: the client part at the object's start
    std::string name;            // the name given to svc::Service
    std::string constructParams; // the client constructor's C++ parameters
    bool releaseIgnored = false; // the release wrapper does nothing
    std::string bridgeBase;      // the proxy binding the script-level bridge Svc.<binding> derives
                                 // from (Time); empty: no bridge
    int line = 0;
};

// A container bound by one of the fixed operation sets.
enum class OperationSet { None, Vector, SearchableVector, Map };

struct ElementKind {
    Kind kind = Kind::Void;      // String, Byte, Enum, Int32 or Value (an object element)
    std::string cppType;         // the enumeration or record type
    std::string display;
    bool permissionLevel = false;  // an Int32 map value checked to 0..3, kept once stored
};

struct Operations {
    OperationSet set = OperationSet::None;
    ElementKind element;         // vectors: the element; maps: the value
    ElementKind key;             // maps only
    int line = 0;
};

// A script-level proxy class another bound type maps to.
struct ProxyUse {
    std::string cppType;         // native type
    std::string binding;         // its proxy class Svc::<binding>
    std::string stem;            // the declaration file that generates it
};

struct BoundClass {
    std::string binding;         // ServiceManager_Params
    std::string native;          // svc::ServiceManager::Params
    std::string nativeDisplay;
    std::vector<std::string> includes;
    std::vector<std::string> scriptIncludes;  // headers the generated script source needs
    std::string proxy;           // script-level name (ServiceManager/Params); empty: no proxy
    // A record proxy that derives from another record's proxy of the file (its native class is a
    // base of this one): the binding of that class, and its native type; empty: Svc::Proxy.
    std::string baseBinding;
    std::string baseNative;
    std::vector<Constructor> constructors;
    bool hasDelete = false;
    std::vector<Field> fields;
    std::vector<Method> methods;
    std::vector<Method> functions;
    bool hasService = false;
    Service service;
    bool hasDirector = false;    // the class declares its callback slots itself: a director over it
    bool directorOwnSlots = false;  // the class has no slots: its director declares them, empty when unconnected
    std::vector<Slot> slots;
    Operations operations;
    // A value type's operators (value-operators hash <method>): ==, != and the orderings through
    // its Equal ... GreaterEqual functions, Equals through Equal, and a hash of what the named
    // method gives, so that equal values hash alike. Empty: the identity's.
    std::string valueHash;
    int line = 0;
};

// A script-level enumeration mirroring a native one value for value (Svc::<binding>, registered
// as Svc.<proxy>); container items and members of the native type use it.
struct EnumValue {
    std::string name;
    long long value = 0;
};

struct ScriptEnum {
    std::string binding;         // User_SocialNetwork
    std::string native;          // svc::User::SocialNetwork
    std::string proxy;           // User/SocialNetwork
    std::vector<EnumValue> values;
    int line = 0;
};

struct Declaration {
    std::string path;            // as given to the parser, for messages and comments
    std::string stem;            // the file name without ".decl": names the generated files
    std::string includeRoot = "Bindings/generated";  // generated headers are <root>/<side>/<stem>.h
    std::vector<BoundClass> classes;
    std::vector<ScriptEnum> enums;
    std::vector<ProxyUse> uses;
};

}  // namespace bindgen
