#pragma once
// The file behind a LocalStorage handle: AES-256-CBC with a zero vector and
// random padding of the whole content, no header. Every local storage file
// uses the installation's LocalStorageKey. An empty content is an empty file.

#include <string>
#include <vector>

namespace svc {

class LocalStorageImpl
{
public:
    // Reads the file; see LocalStorage.
    explicit LocalStorageImpl(const std::string& fileName);
    // Saves; a failure is dropped.
    ~LocalStorageImpl();
    LocalStorageImpl(const LocalStorageImpl&) = delete;
    LocalStorageImpl& operator=(const LocalStorageImpl&) = delete;

    void load();
    // Writes the file when the content was ever set.
    void save();

    const std::string& getContent() const { return m_content; }
    void setContent(const std::string& content);
    // The name below the application-data folder, without a leading "/".
    const std::string& getFileName() const { return m_fileName; }

private:
    std::vector<unsigned char> m_key;
    std::string m_content;
    std::string m_fileName;
    bool m_changed = false;
};

}
