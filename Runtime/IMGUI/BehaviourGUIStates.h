#pragma once
// The GUI state of each behaviour that has run "OnGUI": its control IDs, made at
// its first GUI call. The behaviour keeps a small record that lives as long as
// it does; the control IDs inside it are freed when unused for more than five
// frames (or all at once) and made again at the next call, so the behaviour
// never holds a freed pointer. These are the bridge's GUI hooks. Main thread.

class ControlIDList;

// Installs the hooks that make "OnGUI" calls enter and leave the GUI state.
void InstallBehaviourGUIHooks();

// Null for a null record or one whose control IDs were freed.
ControlIDList* GetBehaviourControlIDs(void* behaviourState);

// Ages the records by one frame and frees the control IDs of those unused for more than 5 frames.
void FreeStaleGUIStates();
void FreeGUIStates();
