#pragma once
// The object model's entry in the program's class list: registers the class
// callbacks of Object, EditorExtension, GameObject, Component and Behaviour,
// and lets the serialization follow object references.

void RegisterObjectModelClasses();
