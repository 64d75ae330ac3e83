#pragma once
// Copies the stored state of one object into another of the same class through
// memory, then awakes the destination as a new copy. Used when a shared mesh is
// instanced for one renderer and when an animation adds a copy of a clip.

class Object;

// Logs "Source and Destination Types do not match" and leaves the destination
// unchanged when the classes differ, or, for script components, when the two
// scripts describe different fields.
void CopySerialized(Object& source, Object& destination);
