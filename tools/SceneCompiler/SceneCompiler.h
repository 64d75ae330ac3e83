#pragma once
// The scene compiler: turns a scene description (JSON, see README.md) into a
// data folder of serialized object files: "mainData" (global managers and
// level 0), "level%d" (the further levels), "sharedassets%d.assets" (one per
// level, empty when not described) and their resource side files. Objects are
// written with the engine's own transfer functions: every field left out of
// the description keeps the value an object created from code has
// (constructed, then Reset); game objects are active unless told otherwise.
//
// The caller registers the classes a description names (and runs their class
// callbacks) before compiling. Nothing is written unless the whole
// description compiles, and the folder changes in one step or not at all:
// the output is written to a new folder beside it that takes its place at the
// end, keeping the files of the folder that the description does not make.

#include <string>

// Errors read "source:line: message" and name the field concerned.
bool CompileScene(const std::string& descriptionText, const std::string& sourceName,
                  const std::string& outputFolder, std::string& error);
bool CompileSceneFile(const std::string& descriptionPath, const std::string& outputFolder, std::string& error);
