#pragma once

#include <cstdint>

// The data install: copies the game's archive to the memory stick through the
// platform's game-data install utility. The utility is not part of the host
// platform, so StartDataInstall refuses, posting the notice that says so
// (message kRefusedNotice of slot 5), and the install never runs; the title's
// install path ends at once and returns to its menu.
class CDataInstallScreen
{
public:
    static constexpr int32_t kRefusedNotice = 3017;

    bool IsRunning() const { return m_running != 0; }

private:
    friend bool StartDataInstall();
    uint8_t m_running = 0;
};

// The one install object (game-resource heap); Create returns the existing one.
CDataInstallScreen* CreateDataInstall();
void DestroyDataInstall();
CDataInstallScreen* GetDataInstall();
// False: the utility refused (always, on this host).
bool StartDataInstall();
// Once a frame while there is an install object.
void UpdateDataInstall();
