#pragma once
// The canvas's real batch sink: each world-space or camera canvas batch becomes one intermediate
// mesh renderer of the frame, in its camera's list or, without a camera, the scene-wide list.
// The canvas module installs it when it starts.

struct CanvasBatchSubmission;

void SubmitCanvasBatchAsIntermediateRenderer(const CanvasBatchSubmission& submission);
