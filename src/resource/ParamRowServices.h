#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// An imported cat of the game data's table of 20 (4 players x 5), as the
// Character rows that link to it read it. Each value stands for the row field
// named beside it.
class CImportedCatInfo
{
public:
    virtual ~CImportedCatInfo() = default;
    virtual int32_t GetNameId() const = 0;          // row offset 2
    virtual const char* GetName() const = 0;
    virtual int32_t GetStat(int32_t kind) const = 0;
    virtual int32_t GetValue26() const = 0;
    virtual int32_t GetSubModelId() const = 0;      // row offset 28
    virtual int32_t GetModelId() const = 0;         // row offset 30
    virtual int32_t GetValue32() const = 0;
    virtual int32_t GetByte66() const = 0;
    virtual int32_t GetValue38() const = 0;
    virtual int32_t GetModelNumber() const = 0;     // row offset 46
    virtual int32_t GetTalkId() const = 0;          // row u16 at 8
};

// The village card of a visited-village slot, as a Character row reads it.
class CGuestCardInfo
{
public:
    virtual ~CGuestCardInfo() = default;
    virtual const char* GetPlayerName() const = 0;
    virtual int16_t GetValue638() const = 0;        // stands for row offset 32
    virtual uint8_t GetVoiceType() const = 0;
};

// What the typed rows need of the game layers above this one (game data,
// village rules, characters): the imported cats, the visited villages, the
// player model variant and the emotion variants. The game installs its
// implementation once those layers exist; this base answers as a game without
// them: no imported cats, no guests, variant 0, emotions unchanged.
class CParamRowServices
{
public:
    virtual ~CParamRowServices() = default;

    // The imported cat of index 0..19 when it holds imported data, else null.
    virtual const CImportedCatInfo* GetImportedCat(int32_t) const { return nullptr; }
    // The card of visited-village slot 0..2; null in multiplayer or when empty.
    virtual const CGuestCardInfo* GetGuestCard(int32_t) const { return nullptr; }
    // The Character row the slot 0..2 holds; null when empty.
    virtual const CParamRowView* GetGuestRow(int32_t) const { return nullptr; }
    // The model id plus the player model variant (0 or 1), as int16.
    virtual int16_t AddPlayerModelVariant(int16_t modelId) const { return modelId; }
    // A weighted pick among the alternatives of an Emotion row; the id itself
    // when it has none.
    virtual int32_t PickEmotionVariant(int32_t emotionId) const { return emotionId; }
};

// The installed services; the base's answers when none is installed.
const CParamRowServices& GetParamRowServices();
// Installs services (null: back to the base). The object must outlive its use.
void SetParamRowServices(const CParamRowServices* services);
