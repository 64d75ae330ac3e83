#pragma once
// The conversion between instance IDs and file-relative references
// (m_FileID, m_PathID) that reference transfers use with
// kReadWriteFromSerializedFile. The persistent manager's side installs it;
// until then every reference reads as 0 and writes as (0, 0).

typedef int (*LocalFileReferenceToInstanceIDFunction)(int fileIndex, int localID);
typedef void (*InstanceIDToLocalFileReferenceFunction)(int instanceID, int& fileIndex, int& localID);

struct PersistentReferenceFunctions
{
    LocalFileReferenceToInstanceIDFunction localFileReferenceToInstanceID = nullptr;
    InstanceIDToLocalFileReferenceFunction instanceIDToLocalFileReference = nullptr;
};

void SetPersistentReferenceFunctions(const PersistentReferenceFunctions& functions);

// 0 for local ID 0 or when nothing is installed.
int ConvertLocalFileReferenceToInstanceID(int fileIndex, int localID);
// (0, 0) for instance ID 0 or when nothing is installed.
void ConvertInstanceIDToLocalFileReference(int instanceID, int& fileIndex, int& localID);
