#pragma once

class CDeviceSetup;

// Stands in for the mount step until the file manager's devices are built: it
// will attach "game:", "movie:", "event:" and "ai:", hand the loader its
// staging buffers and the keys built from the parent module's pieces. For now
// the file system is reached through the platform's own device names only.
void MountDevices(CDeviceSetup& setup);
