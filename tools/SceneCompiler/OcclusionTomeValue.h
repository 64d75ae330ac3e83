#pragma once
// The description's form of baked occlusion data: {"occlusionTome": {...}} anywhere a value is
// given is replaced by the tome's bytes (as hexadecimal digits), so that a SceneSettings'
// "m_PVSData" can hold it. Members: "cells" (boxes), "objects" ({"table", "cell", "box"}),
// "gates" ({"table", "cells": [a, b], "box"}) and an optional "version"; a box is
// [minX, minY, minZ, maxX, maxY, maxZ].
#include <string>

#include "tools/SceneCompiler/SceneValue.h"

// False with "source:line: message" for a malformed tome.
bool ResolveOcclusionTomes(SceneValue& root, const std::string& sourceName, std::string& error);
