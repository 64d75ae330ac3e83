#pragma once
// Frees every engine object that nothing keeps alive: lists the objects in
// memory, marks the roots (components in the scene, asset bundles, objects
// flagged to stay, the managers, and with includeManagedHeap what script code
// references), follows every reference from what is marked, deletes the rest
// and closes the serialized files nothing uses any more. An unloaded asset
// keeps its binding to its file and loads again on its next use. Main thread.

// Returns the number of objects unloaded.
int UnloadUnusedAssets(bool includeManagedHeap);
