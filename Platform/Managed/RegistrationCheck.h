#pragma once
// Checks of each class's registration, run when the class is registered (at start-up for the
// MANAGED_REGISTER blocks, on first use for class template instances):
// - instance fields (and native fields) are registered in declaration order;
// - with the implemented interfaces they cover the class's own storage, from the end of its
//   parent's to its size, up to alignment padding: a field left unregistered is found (unless it
//   fits entirely into the padding before the next registered one);
// - a counted reference kept as a native field needs HiddenReferences();
// - a class that declares a method the engine calls by name (listed by a base through
//   ListDeclaredEngineMethods, see Managed.h) registers it.
// Every problem is recorded and reported (standard error unless the engine installs its log).
// In builds with assertions, the test build, a problem also ends the program, so that it
// cannot go unnoticed.
//
// Libraries: each library that defines script-level classes offers one function that registers
// them all and returns them (RegisterCorlibClasses for this one); FindClassesLeftOut proves in a
// test that it names every class of the library.
#include <string>
#include <string_view>
#include <vector>

namespace managed {

class Class;

using RegistrationProblemReporter = void (*)(const char* problem);
// Null restores the default (standard error).
void SetRegistrationProblemReporter(RegistrationProblemReporter reporter);
// Whether a problem ends the program (the default in builds with assertions). For tests of the checks.
void SetRegistrationProblemsFatal(bool fatal);
bool AreRegistrationProblemsFatal();
// Every problem found so far, in order (the engine logs them at start-up).
std::vector<std::string> GetRegistrationProblems();
// The problems of one registered class, found again from its metadata: the same texts its
// registration reported (once), at any time after.
std::vector<std::string> FindRegistrationProblems(const Class* klass);

// The registered classes whose registration block lies directly in `directory` (a path such as
// "Platform/Managed") and that `registered` does not contain. Class template instances are
// registered on first use and never left out. Meaningful in a program that links the library
// whole, so that every registration block has run.
std::vector<Class*> FindClassesLeftOut(const std::vector<Class*>& registered, std::string_view directory);

namespace detail {
void CheckRegisteredClass(Class* klass);
}

}  // namespace managed
