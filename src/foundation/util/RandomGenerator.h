#pragma once

#include <cstdint>

#include "foundation/util/MersenneTwister.h"

// A seeded MT19937 with range helpers. Game thread only.
class CRandomGenerator
{
public:
    explicit CRandomGenerator(uint32_t seed) { SetSeed(seed); }
    virtual ~CRandomGenerator() = default;

    void SetSeed(uint32_t seed);
    uint32_t GetSeed() const { return m_seed; }

    uint32_t Next() { return m_twister.Next(); }
    int32_t NextSigned() { return static_cast<int32_t>(m_twister.Next()); }

    // min + draw mod (max - min + 1); the raw draw for the full 32-bit range.
    // max must not be below min.
    uint32_t NextIntInRange(uint32_t min, uint32_t max);

    // A float in [0, 1] from the top 24 bits of a draw, rounded to 23: 1.0
    // itself comes out when those bits are all ones.
    float NextUnitFloat();

    // NextUnitFloat scaled to [min, max]; max itself can come out.
    float NextFloatInRange(float min, float max);

    // The unit float that NextUnitFloat makes of the 32-bit draw.
    static float UnitFloatFromDraw(uint32_t draw);

private:
    uint32_t m_seed = 0;
    CMersenneTwister m_twister;
};

// The low 32 bits of the system clock in microseconds, plus offset.
uint32_t RandomTimeSeed(uint32_t offset);

constexpr int32_t kRandomGeneratorCount = 9;

// Each group of users draws from its own generator: 0 effects and a few
// village rules, 1 AI, 2 field, world, characters, fishing and quest
// screens, 3 one world routine, 4 one graphics routine, 5 pig race,
// characters and a parameter routine, 6 pig race, 7 the game's general
// source (also the special fish's chance), 8 pig race.
constexpr int32_t kRandomEffects = 0;
constexpr int32_t kRandomAi = 1;
constexpr int32_t kRandomField = 2;
constexpr int32_t kRandomWorld = 3;
constexpr int32_t kRandomGraphics = 4;
constexpr int32_t kRandomRaceCharacters = 5;
constexpr int32_t kRandomRaceFishing = 6;  // the pig race's set variants and AI
constexpr int32_t kRandomGame = 7;
constexpr int32_t kRandomRace = 8;

// The nine generators, made at static initialisation in index order and
// seeded with RandomTimeSeed(index) (the clock read anew for each). They
// live for the whole run and nothing reseeds them. index must be 0 to 8.
CRandomGenerator& GetRandomGenerator(int32_t index);

// Next() of the game's general source (generator 7).
uint32_t RandomNext();
