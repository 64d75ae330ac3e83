#pragma once
// The user-authorization dialog, checked at the start of every GUI pass.

class Component;

// With no pending request the dialog game object (if it still exists) is
// destroyed and the answer is null, so the GUI pass goes to every behaviour.
// Nothing in this program raises a request, so the answer is always null.
Component* UpdateUserAuthorizationDialog();
