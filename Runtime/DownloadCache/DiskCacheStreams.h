#pragma once
// Lets cached downloads write into the disk cache: installs the makers of the
// two disk-cache stream kinds in the download's hooks. Safe to call often.

void InstallDiskCacheStreams();
