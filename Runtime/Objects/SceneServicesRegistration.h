#pragma once
// The scene services' entry in the program's class list: the manager base
// classes, NamedObject, the delayed call manager and the tag manager. After
// the class registration the engine calls GetManagerContext().InitializeClassIDs().

void RegisterSceneServiceClasses();
