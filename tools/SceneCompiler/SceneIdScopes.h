#pragma once
// Id scopes of taken values, so that a description can take objects from another description whose
// ids clash with its own (two levels built from the same parts, say): an include with
// "idScope": "s" gives every object id within its taken value the name "s/<id>", and every
// {"ref": id} within it names "s/<id>" when some include of that scope defines it, the id as it is
// otherwise (the taking description's own objects). Ids inside an object's "fields" are field
// values, not object ids, and are left as they are. Scopes do not nest.

#include <string>

struct SceneValue;

// Renames the ids of the taken value into the scope and marks its references with it. False with a
// message when the value holds a reference of another scope.
bool ScopeSceneIds(SceneValue& taken, const std::string& scope, std::string& message);

// Once every include is resolved: each marked reference names its scope's object when there is
// one, its plain id otherwise, and loses its mark.
void ResolveScopedSceneReferences(SceneValue& root);
