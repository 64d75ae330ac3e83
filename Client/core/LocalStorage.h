#pragma once
// One string of one feature kept encrypted in the application-data folder.
// Open by name (the file is read at once), read or replace the content, close
// (the close saves when the content was set). Callers that must see a failed
// save call save first. One thread at a time per handle.

#include <memory>
#include <string>

namespace svc {

class LocalStorageImpl;

class LocalStorage
{
public:
    // Throws svc::Exception "LocalStorageImpl: file could not be loaded." when
    // an existing file cannot be read, or does not decrypt: such a file is set
    // aside as "<name>.unreadable.<unique>" (and logged), so the name is free
    // for the next write and nothing of the file is lost.
    explicit LocalStorage(const std::string& fileName);
    // Saves when changed; a failed save is dropped.
    ~LocalStorage();
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

    // Throws svc::Exception "LocalStorageImpl: file could not be saved." when
    // the file was not put in place.
    void save();
    // Empty for a file that did not exist.
    const std::string& getContent() const;
    void setContent(const std::string& content);

private:
    std::unique_ptr<LocalStorageImpl> m_impl;
};

}
