#pragma once
// The scene compiler: turns a scene description (JSON, see README.md) into a
// data folder of serialized object files: "mainData" (global managers and
// level 0), "level%d" (the further levels), "sharedassets%d.assets" (one per
// level, empty when not described), their resource side files and the
// described asset bundles ("Raw/Bundles/<name>.bundle"). Objects are
// written with the engine's own transfer functions: every field left out of
// the description keeps the value an object created from code has
// (constructed, then Reset); game objects are active unless told otherwise.
//
// The caller registers the classes a description names (and runs their class
// callbacks) before compiling. Nothing is written unless the whole
// description compiles, and the folder changes in one step or not at all:
// the output is written to a new folder beside it that takes its place at the
// end, keeping the files of the folder that the description does not make.

#include <cstdint>
#include <string>
#include <vector>

// Errors read "source:line: message" and name the field concerned.
bool CompileScene(const std::string& descriptionText, const std::string& sourceName,
                  const std::string& outputFolder, std::string& error);
bool CompileSceneFile(const std::string& descriptionPath, const std::string& outputFolder, std::string& error);

// One asset bundle from its description (an entry of a description's "bundles", README.md): the
// stream the player loads, in memory. Nothing else of a data folder is made.
bool CompileAssetBundle(const std::string& descriptionText, const std::string& sourceName, std::vector<uint8_t>& bytes,
                        std::string& error);
bool CompileAssetBundleFile(const std::string& descriptionPath, std::vector<uint8_t>& bytes, std::string& error);
