#pragma once

#include "chr/actor/Actor.h"
#include "foundation/memory/HeapAlloc.h"

#include <cstdint>

class CCharacterFilePins;
class CCharacterModel;
class CCharacterRow;
class CVillagerStatus;
struct Vector4;

// A cube round the largest absolute coordinate of the bounds' two corners;
// invalid bounds count as zeros (a zero box).
void SetVillagerBox(const Vector4& a, const Vector4& b, bool valid, CVillagerStatus* status);

// The base of the kinds whose body is built from their Character.param row.
class CCharacterActor : public CActor
{
public:
    // A character model from the loader's model, its expression table, head
    // and body, expression and coat from the Character.param row.
    CGameModel* CreateBodyModel(CHeap* heap, const CCharacterSpawnParams& params) override;
    // Rebuilds head and body from another Character.param row: its head and
    // body part files are read into the part cache at once, the model takes
    // them (its old parts, attachments and expressions dropped), then the
    // coat (the current player's for the local player, else the row's) and
    // the row's expression. Nothing for an id without a row or a model.
    virtual void ChangeAppearance(int32_t characterId);
    // Head and body of row (already in the part cache; the old parts,
    // attachments and expressions dropped), the coat, the face and
    // expression, and the mood shown again. False without a character model
    // or row.
    bool ApplyAppearance(int32_t characterId, const CCharacterRow& row);
    // Puts the costume body (5800 for voice types of group A, else 5810) on
    // the shown row's head, or takes it off again (the kept head and body
    // come back); flags2 0x0002 says which. A local player in a session
    // tells the members. False, nothing changed, without a model or a shown
    // row.
    bool ToggleCostume();
    // Weapon or tool "wp%04d" (cached) at position 0 with variant 1, shown;
    // at a position 0..7 with the variant's low byte. Nothing without a
    // character model.
    void AttachWeapon(int32_t weaponId, CHeap* heap) override;
    void AttachWeaponAt(int32_t weaponId, CHeap* heap, int32_t variant, int32_t position) override;

protected:
    // The steps of Create shared by the kinds, with the kinds' own steps
    // between them (here, for the kinds built outside this library too).
    template <typename Loader>
    bool CreateAs(const char* name, CHeap* heap, const CCharacterSpawnParams& params, int32_t controllerKind);
    virtual void AfterLoading(const CCharacterSpawnParams&) {}
    virtual void BeforeSetup(const CCharacterSpawnParams&) {}
    virtual void AfterSetup(const CCharacterSpawnParams&) {}
    virtual void AtTheEnd(const CCharacterSpawnParams&) {}
    // Scale (all four) from the row's float at 128.
    void ScaleFromRow();
    // In a session with the character channel, a local player tells every
    // member whether it wears the costume (one byte).
    void SendCostumeState() const;

private:
    // The coat for row: the current player's for the local player, a
    // session member's for its copy (false when none is found), else the
    // row's.
    bool CoatFor(const CCharacterRow& row, int32_t* coat) const;
    // The expression table of the face source for row's kind, the status
    // row's expression, then the refresh.
    void ApplyFace(CCharacterModel& model, const CCharacterRow& row) const;
    // The row's head with body bodyId, its coat and face, the emotion shown
    // again over them.
    void DressIn(CCharacterModel& model, const CCharacterRow& row, int32_t bodyId);
};

template <typename Loader>
bool CCharacterActor::CreateAs(const char* name, CHeap* heap, const CCharacterSpawnParams& params,
                               int32_t controllerKind)
{
    if (!CreateHolderAndExtra(heap, controllerKind) || !LoadWith(NewInHeap<Loader>(heap), name, heap, params))
        return false;
    AfterLoading(params);
    if (!CreateContainerAndModel(heap, params))
        return false;
    BeforeSetup(params);
    if (!SetupComponents(name, heap, params))
        return false;
    AfterSetup(params);
    if (!CreateView(heap))
        return false;
    AtTheEnd(params);
    return true;
}

class CVillagePlayer final : public CCharacterActor
{
public:
    // In a send frame of a session the peers are told the character left.
    ~CVillagePlayer() override;
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    void UpdateKindData(float dt) override;
    // The actor's update, then in a session the turn since the last message
    // and, each send interval, the position message; then the notice.
    void Update(float dt) override;

protected:
    void BeforeSetup(const CCharacterSpawnParams& params) override;
    void AfterSetup(const CCharacterSpawnParams&) override { ScaleFromRow(); }
    void AtTheEnd(const CCharacterSpawnParams&) override { SendCostumeState(); }
};

class CRemoteVillagePlayer final : public CCharacterActor
{
public:
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    // The actor's update while the member's network object lives; else the
    // character is hidden.
    void Update(float dt) override;
    // In apply frames: the peer record's costume, area, goal, mood and
    // emotion.
    void UpdateKindData(float dt) override;
    // Shown with the carry or lift the record keeps, or hidden with its
    // partners let go; the container's answer to the activation.
    int32_t SetPresence(bool on);

protected:
    void BeforeSetup(const CCharacterSpawnParams& params) override;
    void AfterSetup(const CCharacterSpawnParams&) override { ScaleFromRow(); }
    void AtTheEnd(const CCharacterSpawnParams& params) override;
};

class CVillager final : public CCharacterActor
{
public:
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

protected:
    void AfterLoading(const CCharacterSpawnParams& params) override;
    void BeforeSetup(const CCharacterSpawnParams& params) override;
    void AfterSetup(const CCharacterSpawnParams&) override { ScaleFromRow(); }
};

class CQuestPlayer final : public CCharacterActor
{
public:
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    // The controller's update; command 501 forces gauge 17.
    void UpdateKindData(float dt) override;

protected:
    void AfterSetup(const CCharacterSpawnParams& params) override;
};

class CRemoteQuestPlayer final : public CCharacterActor
{
public:
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    void UpdateKindData(float) override {}

protected:
    void AfterSetup(const CCharacterSpawnParams& params) override;
};

// An enemy's character model: its own model with, when its EnemyParam row
// names a second part, the two whole models of the row.
CGameModel* CreateEnemyBodyModel(CHeap* heap, CCharacterLoaderBase* loader, const CCharacterSpawnParams& params);

class CEnemy final : public CActor
{
public:
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    CGameModel* CreateBodyModel(CHeap* heap, const CCharacterSpawnParams& params) override
    {
        return CreateEnemyBodyModel(heap, m_loader, params);
    }
    // Pin or unpin the enemy's model, binder (suffix 01) and, with its
    // EnemyParam row, action file.
    static void PinFiles(CCharacterFilePins& pins, const char* name, int32_t enemyId);
    static void UnpinFiles(CCharacterFilePins& pins, const char* name, int32_t enemyId);
};

class CRemoteEnemy final : public CCharacterActor
{
public:
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    CGameModel* CreateBodyModel(CHeap* heap, const CCharacterSpawnParams& params) override
    {
        return CreateEnemyBodyModel(heap, m_loader, params);
    }
    void UpdateKindData(float) override {}

protected:
    void AfterSetup(const CCharacterSpawnParams& params) override;
};
