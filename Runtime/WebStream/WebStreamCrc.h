#pragma once
// The check of a finished memory stream's contents against the CRC-32 its
// downloader expects.

class FileStream;

// Runs the CRC-32 over the bytes of every directory entry in order and sets the
// stream's error on a mismatch. An expected CRC of 0 accepts anything.
void VerifyWebStreamCrc(FileStream& stream);
