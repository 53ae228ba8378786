#pragma once

#include <cstdint>

#include "graphics/MathTypes.h"
#include "resource/MotionSetHolder.h"
#include "resource/ParamRowView.h"

class CFileDataResource;
class CMotionController;
class CMotionSet;

// RambleCamera.param.
constexpr int32_t kRambleCameraParamTable = 67;

// A camera overlay: plays a short camera motion (sway, shake) and lends the
// active camera its result as eye and direction offsets, faded in and out in
// time and by the distance from an anchor. Without a controller (no bank
// motions) Play and Hold answer 0 and Update does nothing.
class CRambleCamera
{
public:
    enum EState : int32_t { kIdle, kFadingIn, kFull, kFadingOut };

    CRambleCamera() = default;
    CRambleCamera(const CRambleCamera&) = delete;
    CRambleCamera& operator=(const CRambleCamera&) = delete;
    ~CRambleCamera() { Release(); }

    // A new controller (game-resource heap) bound to set; nothing for null.
    void Bind(CMotionSet* set);
    void Release();
    // Starts the row's motion, looping unless once; 0 when the row is absent
    // (nothing else changes) or the motion does not start. The fade goes on
    // from its level.
    int32_t Play(int32_t rowId, bool once);
    // Requests the row for this frame; 1 when it exists.
    int32_t Hold(int32_t rowId);
    // 0 when idle, else starts the fade-out.
    int32_t Stop();
    void SetAnchor(float x) { m_anchorX = x; }
    void Update(float seconds);
    // The fade times the distance factor times the row's multiplier.
    float GetWeight() const;

    bool IsPlaying() const { return (m_flags & kFlagPlaying) != 0; }
    const Vector4& GetEyeOffset() const { return m_eyeOffset; }
    Vector4 GetDirectionOffset() const;
    float GetRoll() const;
    EState GetState() const { return m_state; }
    float GetFade() const { return m_fade; }
    int32_t GetRowId() const { return m_rowId; }
    CMotionController* GetController() const { return m_controller; }

private:
    static constexpr uint8_t kFlagPlaying = 1;
    static constexpr uint8_t kFlagOnce = 2;
    static constexpr uint8_t kFlagHoldRequest = 4;
    static constexpr uint8_t kFlagHoldSeen = 8;

    // Looks the row up unless it is the one held; false when absent.
    bool SelectRow(int32_t rowId);

    CMotionController* m_controller = nullptr;
    Vector4 m_eyeOffset;
    Vector4 m_directionOffset;
    float m_anchorX = 0;
    float m_roll = 0;
    EState m_state = kIdle;
    CParamRowView m_row;
    int32_t m_rowId = -1;
    float m_fade = 0;
    float m_fadeRate = 0;
    uint8_t m_flags = 0;
};

// The motions of "game:/model/ramble/ramble.bnd": every ".ani" entry in one
// motion set. A missing or unreadable binder leaves the bank without a set.
class CRambleCameraBank
{
public:
    static constexpr const char* kPath = "game:/model/ramble/ramble.bnd";

    CRambleCameraBank() = default;
    CRambleCameraBank(const CRambleCameraBank&) = delete;
    CRambleCameraBank& operator=(const CRambleCameraBank&) = delete;
    ~CRambleCameraBank() { Unload(); }

    void Load();
    void Unload();
    // Null when the binder held no motion.
    CMotionSet* GetMotionSet() const { return m_motions.Get(); }
    bool IsLoaded() const { return m_loaded != 0; }

private:
    CFileDataResource* m_file = nullptr;
    CMotionSetHolder m_motions;
    int32_t m_loaded = 0;
};

// The bank singleton on the game-resource heap (null when it has no room).
void CreateRambleCameraBank();
void DestroyRambleCameraBank();
CRambleCameraBank* GetRambleCameraBank();
