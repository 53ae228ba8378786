#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CCharacterRow;
class CMqbReader;
class CPlayerProfile;
class MqbActorBinding;
class MqbTrack;
class CString;

// The cast record of an actor binding: the data block of its first
// parameter. A field the block does not hold reads as unset (-1 for the
// numbers, 0 for the flags).
struct SceneCastRecord
{
    static constexpr uint32_t kSize = 16;

    int32_t characterId = -1;  // Character row, or a player (multiples of 10,000)
    int32_t sceneParam = -1;   // scene parameter that names the character instead
    int32_t objectParam = -1;  // object parameter that names the object row (<= 0: none)
    uint8_t hideWeapon = 0;
    uint8_t voiceVariant = 0;
    uint8_t renderBucket = 0;  // 0 keep, 1..5
    uint8_t jobTool = 0;
};

// The binding's cast record; false (record untouched) when the binding has
// no parameter or its first one is no data block.
bool ReadSceneCastRecord(const CMqbReader& reader, MqbActorBinding binding, SceneCastRecord* out);

// The data block of a track's first parameter as a bounded view; empty when
// the track has none.
CParamRowView SceneTrackData(const CMqbReader& reader, MqbTrack track);

// The character a cast record names. -1 without a record; a negative value
// as it is (unset is set when it came from an unset scene parameter); a
// multiple of 10,000 (0 included) names player slot value / 10,000 and
// gives 0; anything else is the character id (slot -1).
int32_t ResolveCastId(const SceneCastRecord* record, bool* unset, int32_t* playerSlot);
// The object row a cast record names through its object parameter; -1
// without a record or for an index <= 0 (unset set when the parameter is).
int32_t ResolveObjectId(const SceneCastRecord* record, bool* unset);

// The player of a slot 0..3 of the game data; null otherwise.
CPlayerProfile* ScenePlayer(int32_t slot);

// Body variants: 0 and 1 the two alternative bodies, 255 the row's own.
constexpr int32_t kRowBody = 255;
// The body variant of a voice type when the record asks for one.
int32_t CastBodyVariant(bool voiceVariant, bool hasVoice, int32_t voiceType);

// The Character row's fields the scene player reads, through its imported
// and guest links.
int32_t CastRowModelNumber(const CCharacterRow& row);
int32_t CastRowWeapon(const CCharacterRow& row);
int32_t CastRowExpression(const CCharacterRow& row);
uint8_t CastRowExpressionHold(const CCharacterRow& row);
// The body part of the row for a variant: 0 and 1 the alternative models,
// else the row's sub-model with the player model variant.
int32_t CastBodyId(const CCharacterRow& row, int32_t variant);

// The weapon a cast character holds: weaponId, unless the job-tool flag is
// set, the row is a plain one (kind 0, no imported or guest link) and the
// character is a roster cat; then the tool of the cat's workplace row (the
// second with its master flag, else the first), weaponId again without that
// row.
int32_t PickCastWeapon(int32_t weaponId, int32_t characterId, const CCharacterRow& row, bool jobTool);

// Pairs of head and body ids, both lists sorted: an id in both gives
// {id, id}, one in one list only {head, -1} or {-1, body}; in ascending
// order. Returns the pairs written (at most capacity).
struct ScenePartPair
{
    int32_t head = -1;
    int32_t body = -1;
};
uint32_t PairPartIds(int32_t* heads, uint32_t headCount, int32_t* bodies, uint32_t bodyCount, ScenePartPair* out,
                     uint32_t capacity);

// "scn%04d" (path "game:\model\scn\%s.bnd") and the other names the scene
// player formats.
// The name of the directory that holds a path's directory ("a\b\c.ani"
// gives "a"), from a path in 16-bit units (little-endian, terminated),
// converted with a bound; empty for null.
void SceneResourceDirectory(const uint8_t* path16, CString& out);
