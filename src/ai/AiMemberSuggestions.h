#pragma once

#include <cstdint>

class CAiLogicContext;

// The speech balloons over the companions, as the AI uses them. The HUD's
// balloon manager installs itself; without it no balloon opens.
class IAiBalloons
{
public:
    virtual ~IAiBalloons() = default;
    // The handle, -1 when none could open.
    virtual int32_t Open(int32_t button, int32_t text, const float position[3], int32_t colour, int32_t sound) = 0;
    virtual void Close(int32_t handle, int32_t mode) = 0;
    virtual void Move(int32_t handle, const float position[3]) = 0;
    virtual void SetSize(int32_t handle, int32_t size) = 0;
    virtual bool AllFree() const = 0;
    virtual bool IsButtonShown(int32_t button) const = 0;
};
void SetAiBalloons(IAiBalloons* balloons);
IAiBalloons* GetAiBalloons();

// The quest gauge's band (0, 1, 2; -1 without a gauge).
int32_t GetQuestGaugeBand();

// Whether a suggestion may come up with what the scanner sees: rows asking
// for availability need their kind's flag, and their pair's too.
bool IsSuggestionAvailable(int32_t id);

// One companion's suggestions: the weights of its job's table, the weighted
// draw over them, how much it likes one (its band) and the balloon that
// shows its chosen one.
class CAiMemberSuggestions
{
public:
    static constexpr int32_t kCapacity = 64;

    struct Candidate
    {
        int32_t id = 0;
        int32_t weights[3] = {};
        int32_t kindSum = 0;
        int32_t bonus = 0;
        int32_t rangeStart = -1;
        int32_t rangeEnd = -1;
    };

    void SetOwner(CAiLogicContext* owner);
    // From the job's table (key 38 + job): nothing for a job outside 0-14.
    void Rebuild();
    Candidate* Find(int32_t id);
    int32_t Weight(int32_t set, const Candidate& entry, int32_t id) const;
    int32_t GetWeight(int32_t id);
    // 0 keen (100 and up), 1 fine, 2 reluctant, 3 against; -1 outside.
    static int32_t BandOf(int32_t weight);
    int32_t GetBand(int32_t id) { return BandOf(GetWeight(id)); }
    bool IsBand0(int32_t id) { return GetBand(id) == 0; }
    bool IsBand1(int32_t id) { return GetBand(id) == 1; }
    // Draw ranges from start for the mode's acceptable candidates; the end.
    int32_t BuildRanges(int32_t start, int32_t mode);
    int32_t Pick(int32_t number) const;
    void ResetRanges() { m_drawStart = m_drawEnd = -1; }
    void LockWeightSet();
    void UnlockWeightSet() { m_locked = 0; }
    // The chosen suggestion, -1 when no balloon opened.
    int32_t ShowBalloon(int32_t button, int32_t sizeIndex, int32_t mood);
    void HideBalloon(int32_t mode);
    bool HasBalloon() const { return m_balloon != -1; }
    void Update(float dt);
    void NotifyScanner();

    int32_t GetCount() const { return m_count; }
    const Candidate* GetCandidate(int32_t i) const { return i >= 0 && i < m_count ? &m_candidates[i] : nullptr; }
    Candidate* GetCandidate(int32_t i) { return i >= 0 && i < m_count ? &m_candidates[i] : nullptr; }
    int32_t GetChosen() const { return m_chosen; }
    void SetChosen(int32_t id) { m_chosen = id; }
    int32_t GetWeightSet() const { return m_weightSet; }
    void SetWeightSet(int32_t set) { m_weightSet = set; }
    int32_t GetBalloon() const { return m_balloon; }
    bool IsBalloonExpired() const { return m_expired != 0; }
    int32_t GetDrawStart() const { return m_drawStart; }
    int32_t GetDrawEnd() const { return m_drawEnd; }

private:
    bool Accepts(int32_t mode, int32_t id, int32_t special) const;
    int32_t Job() const;

    Candidate m_candidates[kCapacity];
    int32_t m_count = 0;
    CAiLogicContext* m_owner = nullptr;
    int32_t m_chosen = -1;
    int32_t m_balloon = -1;
    float m_balloonTime = 0.0f;
    uint8_t m_expired = 0;
    int32_t m_weightSet = 0;
    uint8_t m_locked = 0;
    int32_t m_drawStart = -1;
    int32_t m_drawEnd = -1;
};
