#pragma once
// Operations on names below the cache folder, whose files are excluded from
// the device's backups. A name that leads outside the folder is refused with
// io::IOException.

#include <cstdint>
#include <string>

#include "Quillon/source/io/AtomicFileOutputStream.h"
#include "Quillon/source/io/FileInputStream.h"
#include "Quillon/source/io/FileOutputStream.h"

namespace io {
namespace cache {

bool isDirectory(const std::string& name);
bool isFile(const std::string& name);
int64_t getFileSize(const std::string& name);
int64_t getModificationTime(const std::string& name);
void touch(const std::string& name);
void remove(const std::string& name);
void rename(const std::string& from, const std::string& to);
// Makes the cache folder itself first when it is missing.
void createDirectory(const std::string& name, bool parents);

lang::Ptr<FileInputStream> openInputStream(const std::string& name);
// Makes the cache folder when missing and, with `createFolders`, the name's
// parent folder; marks the file as excluded from backups.
lang::Ptr<FileOutputStream> openOutputStream(const std::string& name, bool createFolders);
// The same for a file that appears whole or not at all: it replaces the name
// on the stream's close.
lang::Ptr<AtomicFileOutputStream> openReplacingOutputStream(const std::string& name, bool createFolders);

}
}
