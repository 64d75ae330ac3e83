#pragma once
// The built-in rules over engine component classes: which classes a
// component needs on its game object, which it cannot share one with, and
// which may occur more than once. Built on the first query from the
// registered classes.

#include <string>
#include <vector>

class GameObject;

// Sorted, without duplicates; empty when none.
const std::vector<int>& GetRequiredComponentClasses(int classID);
const std::vector<int>& GetConflictingComponentClasses(int classID);
// The class itself is in the set (no derivation).
bool AllowsMultipleComponents(int classID);

// Not already present (unless multiple are allowed) and no conflicting component.
bool CanAddComponent(const GameObject& gameObject, int classID);
// Abstract requirements cannot be added automatically; error names the
// concrete classes that would do.
bool CanAddRequiredComponent(const GameObject& gameObject, int classID, std::string* error);
