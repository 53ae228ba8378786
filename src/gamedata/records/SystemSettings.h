#pragma once

#include <cstdint>
#include <span>

// What the settings ask of the sound system and the game file device,
// installed at start-up by the layers that own them. Without hooks the
// volumes go nowhere and no installed copy is usable.
struct SystemSettingsHooks
{
    // Switches the file device to the installed copy (on) or the disc;
    // false when the switch failed.
    bool (*setInstalledEnabled)(bool on) = nullptr;
    bool (*isInstalledInUse)() = nullptr;
};

void SetSystemSettingsHooks(const SystemSettingsHooks* hooks);
// Null when none are installed.
const SystemSettingsHooks* GetSystemSettingsHooks();

// The player's options: sound option, music and sound-effect levels (0..8),
// whether the installed copy is read, background option. A new game keeps
// them (there is no clear hook).
//
// Save and system form (32 bytes): the bytes as they are.
class CSystemSettings
{
public:
    static constexpr uint32_t kSaveSize = 32;
    static constexpr uint32_t kSystemSize = 32;
    static constexpr int32_t kMaxLevel = 8;
    static constexpr int32_t kMaxVolume = 127;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    // Zero, then music level 6 and sound-effect level 7.
    CSystemSettings();

    void BootInit() {}
    void Shutdown() {}

    void WriteSave(SaveDest destination) const;
    // Copies the 32 bytes and applies them; false when the installed copy
    // was asked for and could not be used (byte 3 is then 0). Levels outside
    // 0..8 are clamped, so the volumes stay within 0..127.
    bool ReadSave(SaveSource source);
    // The same with bytes 0..4 only.
    bool ReadSystem(SaveSource source);

    int32_t GetSoundOption() const { return m_bytes[0]; }
    void SetSoundOption(int32_t value) { m_bytes[0] = static_cast<uint8_t>(value); }
    int32_t GetMusicLevel() const { return static_cast<int8_t>(m_bytes[1]); }
    int32_t GetSeLevel() const { return static_cast<int8_t>(m_bytes[2]); }
    // Stores the level (clamped to 0..8) and sets the volume level x 127 / 8.
    void SetMusicLevel(int32_t level);
    void SetSeLevel(int32_t level);
    bool GetUseInstalledData() const { return m_bytes[3] != 0; }
    // On: asks the device for the installed copy; false (and off) when that
    // fails. Off: back to the disc, true.
    bool SetUseInstalledData(bool on);
    // The device's current state, stored and returned.
    uint8_t RefreshUseInstalledData();
    int32_t GetBackgroundOption() const { return m_bytes[4]; }
    void SetBackgroundOption(int32_t value) { m_bytes[4] = static_cast<uint8_t>(value); }

    static int32_t LevelToVolume(int32_t level) { return level * kMaxVolume / kMaxLevel; }

private:
    bool Apply();

    uint8_t m_bytes[kSaveSize] = {};
};
