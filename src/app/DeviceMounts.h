#pragma once

class CDeviceSetup;

// The mount step of start-up. Starts the file manager from the disc, mounts
// "game:" (the disc archive, or its installed copy on the memory stick),
// "movie:" (the disc's movie folder), "event:" and "ai:" (no archive: they
// resolve nothing), and gives the loader its decipher object, digest key,
// check value and staging buffers and the archive the installed copy's key,
// all kept in setup. Reports no failure: an archive that does not open stays
// mounted and resolves nothing. UnmountDevices undoes it.
void MountDevices(CDeviceSetup& setup);
