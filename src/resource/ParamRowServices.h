#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CImportedCat;

// The village card of a visited-village slot, as a Character row reads it.
class CGuestCardInfo
{
public:
    virtual ~CGuestCardInfo() = default;
    virtual const char* GetPlayerName() const = 0;
    virtual int16_t GetValue638() const = 0;  // stands for row offset 32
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

    // Entry 0..19 of the game data's imported cats (null when none; the
    // caller checks its validity).
    virtual const CImportedCat* GetImportedCat(int32_t) const { return nullptr; }
    // The card of visited-village slot 0..2; null in multiplayer or when empty.
    virtual const CGuestCardInfo* GetGuestCard(int32_t) const { return nullptr; }
    // The Character row the slot 0..2 holds; null when empty.
    virtual const CParamRowView* GetGuestRow(int32_t) const { return nullptr; }
    // The model id plus the player model variant (0 or 1), as int16.
    virtual int16_t AddPlayerModelVariant(int16_t modelId) const { return modelId; }
    // A weighted pick among the alternatives of an Emotion row; the id itself
    // when it has none.
    virtual int32_t PickEmotionVariant(int32_t emotionId) const { return emotionId; }
    // The name the player gave the own cat (Character row 0); null or empty:
    // the row's own name.
    virtual const char* GetOwnCatName() const { return nullptr; }
};

// The installed services; the base's answers when none is installed.
const CParamRowServices& GetParamRowServices();
// Installs services (null: back to the base). The object must outlive its use.
void SetParamRowServices(const CParamRowServices* services);
