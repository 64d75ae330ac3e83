#pragma once
// A vertex of generated text as script code reads it: the canvas's vertex record, so that it goes
// to a canvas renderer unchanged. Position, color and uv0 come from the layout, the other members
// are the generator's defaults.

#include "Runtime/UI/UIVertex.h"
