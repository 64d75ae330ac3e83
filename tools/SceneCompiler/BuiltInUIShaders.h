#pragma once
// The canvas's two shaders, "UI/Default" and "UI/Default Font", go into every
// data folder: the built-in resource table has no place for them, so the
// compiler adds them to the first shared-assets file and enters them in the
// main data file's script mapper, where the canvas looks them up by name.

struct SceneValue;

// Adds the two shaders to the objects of "sharedassets0.assets", and to
// "mainData" a "ScriptMapper" listing them (or the two entries to the one given). A name
// the given mapper already lists keeps its shader. Does nothing in a program
// that has no shader or script mapper class.
void AddBuiltInUIShaders(SceneValue& root);
