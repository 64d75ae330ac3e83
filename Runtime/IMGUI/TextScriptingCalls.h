#pragma once
// The engine side of the script-level fonts, text meshes and text generators.
// A script-level text generator holds, in its field "nativePtr", a native generator
// that Init makes and Dispose_cpp frees (clearing the field, so a finaliser
// after an explicit Dispose frees nothing and later calls raise "GetRef").

class NativeTextGenerator;
namespace managed
{
class Object;
}

void RegisterTextInternalCalls();

// The native generator behind a script-level generator, or null.
NativeTextGenerator* GetScriptTextGenerator(managed::Object* generator);
