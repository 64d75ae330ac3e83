#pragma once
// The table of constant names shared by every SharedNameString without counting:
// at start-up the empty string (entry 0) and "TextMesh". Created and destroyed
// with the engine's static initialisers; strings of the table are never freed
// while it lives.

class SharedNameTable;

// Null before the engine's static initialisers ran and after shutdown.
SharedNameTable* GetSharedNameTable();
void CreateSharedNameTable();
void DestroySharedNameTable();

class SharedNameTable
{
public:
    SharedNameTable();
    ~SharedNameTable();
    SharedNameTable(const SharedNameTable&) = delete;
    SharedNameTable& operator=(const SharedNameTable&) = delete;

    // The entry equal to the characters (byte comparison, in table order), or null.
    const char* Find(const char* characters) const;
    // Appends a copy of the characters.
    void Add(const char* characters);
    const char* GetEntry(int index) const { return m_Entries[index]; }
    int GetCount() const { return m_Count; }

private:
    char** m_Entries = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;
};
