#pragma once
// Cloning: a run-time copy of an engine object. Cloning a game object, or
// any component of one, copies the whole game object with its components and
// all descendants; any other object is copied alone. Each source is written
// into memory and read into a fresh object of its class, then references
// between copied objects are redirected to the copies while references to
// anything else keep pointing at the sources.

class Object;
class TempRemapTable;
struct Quaternionf;
struct Vector3f;

// The clone of the source, named "<name>(Clone)", hide flags 0, awoken (mode 4).
Object* CloneSingle(Object& source);
// As CloneSingle, and the clone's transform placed at the world position and rotation.
Object* InstantiateSingle(Object& source, const Vector3f& position, const Quaternionf& rotation);

// The steps, for callers that set their own data before the clones awake.
Object* CloneAndPlace(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
Object* CopyObjectsIntoClones(Object& source, TempRemapTable& table);
void AwakeClones(TempRemapTable& table);
