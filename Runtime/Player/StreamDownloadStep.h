#pragma once
// The per-frame step of the stream downloads (finished downloads handed to
// their requests). The download code installs it; null skips the step.

typedef void (*StreamDownloadStep)();

void SetStreamDownloadStep(StreamDownloadStep step);
StreamDownloadStep GetStreamDownloadStep();
