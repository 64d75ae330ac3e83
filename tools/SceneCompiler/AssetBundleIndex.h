#pragma once
// The description's asset bundles: each entry of "bundles" is a file section of its own ("name",
// "objects", "gameObjects") with the bundle's index: "assets" ([{"name": text, "asset": {"ref": id}}])
// and an optional "mainAsset" ({"ref": id}). The index becomes the bundle object the player reads
// (at local ID 1 of the section): each asset's slice of the preload table holds the bundle's objects
// it reaches (its components, its children and what their fields refer to), and asset names are
// stored in lower case, as look-ups ask for them. Objects without an "id" are given one,
// "<bundle>#<n>", so that the table can name them. A bundle's objects refer only to each other (or to
// files by path), since the bundle is loaded apart from the data folder.
#include <string>

#include "tools/SceneCompiler/SceneValue.h"

// False with "source:line: message" for a malformed bundle.
bool ResolveAssetBundleIndexes(SceneValue& root, const std::string& sourceName, std::string& error);

// Letters, digits, '_', '-' and '.', not first, at most 100 characters: the name is a file name.
bool IsValidAssetBundleName(const std::string& name);
// The bundle's file in the data folder, where the player finds its shipped bundles:
// "Raw/Bundles/<name>.bundle".
std::string AssetBundleFilePath(const std::string& bundleName);
