#pragma once
// What the object table asks of the persistent manager: loading on demand and
// unbinding from files. The persistent manager installs itself here; until
// then nothing is loadable. (The file-relative reference conversion is
// installed with the serialization's PersistentReferenceFunctions.)

class Object;

class PersistentObjectSource
{
public:
    virtual ~PersistentObjectSource() = default;

    // Main thread: reads the object bound to the ID (or takes one the loading
    // thread has read); null when the ID is bound to no file object.
    virtual Object* LoadObjectByInstanceID(int instanceID) = 0;
    // Any thread: reads the object on the calling thread and queues it for integration.
    virtual Object* LoadObjectThreaded(int instanceID) = 0;
    // Mode 1 also removes the object from its file's object list.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;
    virtual bool IsInstanceIDLoadable(int instanceID) = 0;
};

// Null uninstalls. The source must outlive every object lookup that may load.
void SetPersistentObjectSource(PersistentObjectSource* source);
PersistentObjectSource* GetPersistentObjectSource();
