#pragma once

class CFileManager;

// The file manager's watch on the disc drive: its callback keeps the file
// manager's drive state (the loader starts disc requests only when it is
// ready), and activation at start makes the disc devices available.

// Replaces any previous callback with "UMD_Callback", which applies each
// report to files' drive state. Call on the game thread: the callback runs
// there, inside waits that process callbacks.
void RegisterUmdCallback(CFileManager& files);
void UnregisterUmdCallback();
// Around the platform's install service: the callback stays but gets no
// reports; resuming reads the state directly and applies it.
void SuspendUmdWatch();
void ResumeUmdWatch(CFileManager& files);
// Waits for a disc when the drive is empty (on this host only when a disc was
// mounted at all), activates it as "disc0:" and waits until it is ready.
// False when activation failed.
bool ActivateUmd();
// "disc0:" by name into device table 0 and as raw sectors into table 1.
void AddDiscDevices(CFileManager& files);
// Waits, processing callbacks, until the drive is ready.
void WaitUmdReady();
