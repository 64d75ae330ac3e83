#pragma once
// A reward a companion app leaves in the user defaults of their shared app
// group: a JSON file "defaults.json" in the group's folder under the XDG data
// folder, the group identifier being the setting "Zelvo_AppGroupIdentifier"
// ("group.com.tamber.crankle" by default). Its entry "rewardDict" holds
// "rewardIndex". The check reports the index and "1" to the receiver
// ("3,1") and removes the entry, so a reward is reported once; no entry sends
// nothing. Before system version 7.0 the answer is always "0,0". A damaged
// file is reported and read as empty. The file is read and changed under a
// lock beside it ("defaults.json.lock"); a lock another process holds past the
// store wait (files::FileLock) is reported like a failed write, and the reward
// stays for the next check.

#include <string>

void CheckCrossAppReward(const char* receiverObject, const char* method);
// Empty when the group identifier cannot name a folder.
std::string GetAppGroupDefaultsPath();
