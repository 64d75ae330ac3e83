#pragma once
// Values of a description taken from other description files, so that one data folder can be
// described from the parts of another:
// - {"jsonFile": path} or {"jsonFile": path, "at": pointer}: that file's value (at the pointer);
// - in a list, {"jsonItems": path, "at": pointer}: the items of the list there, in its place,
//   with "classes": [names] keeping only the items whose "class" is one of them, or
//   "exceptClasses": [names] leaving those out, "ids": [ids] keeping only the items of those
//   "id"s, "exceptIds" and "exceptNames" leaving out those ids and names;
// - on either, "idScope": name puts the taken value's object ids in a scope of that name
//   (SceneIdScopes.h).
// A pointer is "/"-separated steps: a member name, a list index, or "[key=value]" for the first
// item of a list whose member key is the string value ("[class=MonoManager]", "[name=Boot]"). A relative path is taken from the folder of the file that
// names it; the taken values have their own includes and text files resolved against their file.

#include <string>

struct SceneValue;

// False with "source:line: message".
bool ResolveSceneIncludes(SceneValue& root, const std::string& sourceName, const std::string& baseFolder, std::string& error);
