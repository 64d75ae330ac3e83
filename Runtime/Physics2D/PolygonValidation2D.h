#pragma once
// The test every convex piece passes before it becomes a Box2D polygon: 3 to
// 8 points that stay apart after welding, whose convex hull closes within 8
// points with edges of some length and a positive area. The thresholds are
// fixed, made for Box2D's built-in slop whatever skin the settings give; and
// Box2D's own set-up must take the points as they are (far out, single
// precision can lose a shape the rules accept).

#include "Runtime/Math/Vector2f.h"

bool IsValidPolygon2D(const Vector2f* points, int count);
