#pragma once
// Every global manager the player loads from "mainData" goes into it: a manager
// the description does not give is written as an object created from code, the
// same object the player would otherwise create, without its report at start.

struct SceneValue;

// Adds to the objects of "mainData" an entry `{"class": name}` for each global manager class of
// this program that the description does not give.
void AddMissingGlobalManagers(SceneValue& root);
