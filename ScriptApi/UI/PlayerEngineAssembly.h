#pragma once
// The engine assembly as the player opens it: with the physics classes, the input and GUI classes
// the engine calls by name (the mouse messages, the catcher of exceptions no script code caught),
// the script events and curves that scenes store in behaviours' fields, and the UI classes. It
// lives with the UI library, the script library that sits above all the others it registers.
namespace managed
{
class Image;
}  // namespace managed

managed::Image* OpenPlayerEngineAssembly();
