/*
 * Keeps the player's options as raw save bytes and passes changes on to the sound volumes and,
 * through the hooks, to the file device. Both read methods copy bytes first and then run Apply,
 * which sends the stored values through the setters.
 */
#include "gamedata/records/SystemSettings.h"

#include "sound/GameSound.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kSystemBytes = 5;
constexpr int32_t kDefaultMusicLevel = 6;
constexpr int32_t kDefaultSeLevel = 7;

// Only the pointer is kept, so the hooks object must outlive its use here.
const SystemSettingsHooks* g_hooks = nullptr;

}  // namespace

void SetSystemSettingsHooks(const SystemSettingsHooks* hooks) { g_hooks = hooks; }

const SystemSettingsHooks* GetSystemSettingsHooks() { return g_hooks; }

CSystemSettings::CSystemSettings()
{
    m_bytes[1] = kDefaultMusicLevel;
    m_bytes[2] = kDefaultSeLevel;
}

void CSystemSettings::WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }

bool CSystemSettings::ReadSave(SaveSource source)
{
    std::memcpy(m_bytes, source.data(), kSaveSize);
    return Apply();
}

bool CSystemSettings::ReadSystem(SaveSource source)
{
    std::memcpy(m_bytes, source.data(), kSystemBytes);
    return Apply();
}

bool CSystemSettings::Apply()
{
    const bool installed = SetUseInstalledData(m_bytes[3] != 0);
    // Feeding the stored bytes back through the setters also corrects them: a loaded level of 9 is
    // stored as 8.
    SetMusicLevel(GetMusicLevel());
    SetSeLevel(GetSeLevel());
    return installed;
}

void CSystemSettings::SetMusicLevel(int32_t level)
{
    level = std::clamp(level, 0, kMaxLevel);
    m_bytes[1] = static_cast<uint8_t>(level);
    // Integer division rounds down: level 6 gives 6 * 127 / 8 = 95.
    SetBgmVolume(LevelToVolume(level));
}

void CSystemSettings::SetSeLevel(int32_t level)
{
    level = std::clamp(level, 0, kMaxLevel);
    m_bytes[2] = static_cast<uint8_t>(level);
    SetSeVolume(LevelToVolume(level));
}

bool CSystemSettings::SetUseInstalledData(bool on)
{
    const bool switched = g_hooks != nullptr && g_hooks->setInstalledEnabled != nullptr;
    // Switching off succeeds even without hooks, and the hook's answer is not considered.
    if (!on) {
        if (switched)
            g_hooks->setInstalledEnabled(false);
        m_bytes[3] = 0;
        return true;
    }
    const bool ok = switched && g_hooks->setInstalledEnabled(true);
    m_bytes[3] = ok ? 1 : 0;
    return ok;
}

uint8_t CSystemSettings::RefreshUseInstalledData()
{
    const bool inUse = g_hooks != nullptr && g_hooks->isInstalledInUse != nullptr && g_hooks->isInstalledInUse();
    m_bytes[3] = inUse ? 1 : 0;
    return m_bytes[3];
}
