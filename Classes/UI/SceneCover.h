#pragma once
// Whether a scene hides the whole framebuffer it is drawn over: one of its quads leaves nothing of
// what lies under it showing. Such a quad is a fill, or a picture whose maker marked it opaque, at
// full opacity, square-cornered, neither clipped nor placed inside the framebuffer's edges. Drawn
// over anything, such a scene gives the same pixels.

struct ViewScene;

bool HidesWholeTarget(const ViewScene& scene);
