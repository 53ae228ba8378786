/*
 * Gathers a placed object's model, motion controller, hit data, capsule and event action behind
 * one interface. The four public loaders pair two choices: a model name or a parameter row id, and
 * a map part or a bare matrix for the placement. On/off state lives in one 16-bit flag word, which
 * the action code consults while it is being set up. The action's parts keep a raw pointer back to
 * the object and reach its model, capsule and motions through it, so the object must stay at one
 * address and outlive them.
 */
#pragma once

#include "app/handle/HandleTable.h"
#include "graphics/MathTypes.h"
#include "world/MsbEntry.h"

#include <cstdint>

class CGameModel;
class CHeap;
class CHitModelData;
class CHitModelShape;
class CMapObjectAction;
class CMotionBoneMap;
class CMotionController;
class CObjModelResource;
class CObjectHitBody;
// The forward declaration is enough for the by-value return declared at the end, but a caller of
// LookUpObjectRow needs the full type from resource/ParamRowView.h.
struct CParamRowView;

// A placed, animated, collidable thing of the world that is not a character:
// model, motions with their events, hit model or capsule, texture scroll and
// growth frame. Owned by the object manager.
class CMapObject : public CHandleItem
{
public:
    static constexpr uint16_t kDrawn = 0x0002;
    static constexpr uint16_t kUpdated = 0x0004;
    static constexpr uint16_t kCollidable = 0x0008;
    static constexpr uint16_t kShown = 0x0010;
    static constexpr uint16_t kSolid = 0x0040;
    static constexpr uint16_t kFromType11 = 0x0080;
    static constexpr uint16_t kDisabled = 0x0100;
    // CMapObjectAction::Init reads this bit once to decide whether to create a door, so it has to
    // be set before that call; setting it later adds none.
    static constexpr uint16_t kHasDoor = 0x0200;
    static constexpr uint16_t kRootMotion = 0x0400;
    static constexpr uint16_t kGrowthApplied = 0x1000;
    static constexpr uint16_t kFrameKept = 0x2000;
    // 0x007F sets bits 0 to 6: a new object starts drawn, updated, collidable, shown and solid,
    // while kDisabled, kHasDoor, kRootMotion and the bits above them start clear.
    static constexpr uint16_t kInitialFlags = 0x007F;

    static constexpr int32_t kHitGroup = 5;
    static constexpr int32_t kHitMask = 5127;
    static constexpr int32_t kCapsuleGroup = 10;
    // 5223 is kHitMask plus 96, so the capsule's mask has bits 5 and 6 in addition to those of the
    // hit model.
    static constexpr int32_t kCapsuleMask = 5223;

    CMapObject() = default;
    // A copy would share the raw pointers below, and its action would still point back to the
    // first object.
    CMapObject(const CMapObject&) = delete;
    CMapObject& operator=(const CMapObject&) = delete;
    ~CMapObject() override;

    // name "o%06d"; row null when made from the part's own model.
    bool LoadFromPart(const char* name, const MsbPartEntry& part, CHeap* heap, const CParamRowView* row);
    bool LoadWithMatrix(const char* name, const Matrix44& matrix, int32_t layerMask, int32_t secondValue,
                        int32_t lightSlot, CHeap* heap);
    bool LoadFromParam(int32_t rowId, const MsbPartEntry& part, CHeap* heap);
    bool LoadFromParamWithMatrix(int32_t rowId, const Matrix44& matrix, int32_t layerMask, int32_t secondValue,
                                 int32_t lightSlot, CHeap* heap);
    void ApplyTextureVariant(int32_t rowId);

    void Update(float dt);
    void Draw();

    void SetMatrix(const Matrix44* matrix);
    void SetMatrixAndHit(const Matrix44* matrix);
    CGameModel* GetModel() const { return m_model; }
    // The model's translation (x, y, z, w); null without a model.
    const float* GetPosition() const;

    void SetDisplayFlags(uint32_t bits);
    void SetVisible(bool on);
    // A door switches this off in BeginPass and on again in EndPass.
    void SetSolid(bool on);
    void SetDisabled(bool on);
    void ApplyHitState();
    void SetGrowthStage(int32_t stage);
    int32_t GetGrowthFrame() const;
    // A door turns this on while its close motion plays and off for the opening and the open loop.
    void SetRootMotion(bool on);
    bool PlayMotion(int32_t id, bool loop);
    bool IsMotionFinished() const;
    bool IsActionActive() const;
    void UpdateBounds();

    uint16_t GetFlags() const { return m_flags; }
    // Replaces the whole word. To change one bit, combine it with GetFlags first, or the other
    // states are lost.
    void SetFlags(uint16_t flags) { m_flags = flags; }
    int32_t GetObjectId() const { return m_objectId; }
    void SetObjectId(int32_t id) { m_objectId = id; }
    int32_t GetRowId() const { return m_rowId; }
    int32_t GetSecondValue() const { return m_secondValue; }
    int8_t GetGrowthStage() const { return m_growthStage; }
    float GetDrawParameter() const { return m_drawParameter; }
    void SetDrawParameter(float value) { m_drawParameter = value; }
    void SetScroll(float u, float v)
    {
        m_scrollU = u;
        m_scrollV = v;
    }
    float GetMinX() const { return m_minX; }
    float GetMaxX() const { return m_maxX; }
    void SetExtent(float minX, float maxX)
    {
        m_minX = minX;
        m_maxX = maxX;
    }
    int32_t GetLayerMask() const;
    CMotionController* GetController() const { return m_controller; }
    CObjModelResource* GetBinder() const { return m_binder; }
    CMapObjectAction* GetAction() const { return m_action; }
    const CHitModelShape* GetHitShape() const { return m_hitShape; }
    // May be null; the door treats an object without a capsule as already at rest.
    CObjectHitBody* GetCapsule() const { return m_capsule; }
    // Marks the model's matrix changed after its owner wrote it.
    void MarkMatrixChanged();

private:
    // After a load from an object row: the row's motion, id and texture
    // variant.
    void ApplyParamRow(int32_t rowId, const CParamRowView& row);
    bool Load(const char* name, const Matrix44& matrix, int32_t layerMask, int32_t lightSlot, uint8_t modelKind,
              int32_t partType, CHeap* heap, const CParamRowView* row);

    CGameModel* m_model = nullptr;
    CObjModelResource* m_binder = nullptr;
    CMotionController* m_controller = nullptr;
    CMotionBoneMap* m_boneMap = nullptr;
    CHitModelData* m_hitData = nullptr;
    CHitModelShape* m_hitShape = nullptr;
    bool m_hitRegistered = false;
    CObjectHitBody* m_capsule = nullptr;
    float m_drawParameter = 0;
    float m_minX = 0;
    float m_maxX = 0;
    int32_t m_rowId = -1;
    int32_t m_objectId = -1;
    CMapObjectAction* m_action = nullptr;
    float m_scrollU = 0;
    float m_scrollV = 0;
    int32_t m_secondValue = -1;
    uint16_t m_flags = kInitialFlags;
    // Eight bits wide although SetGrowthStage takes an int32_t; starts at -1.
    int8_t m_growthStage = -1;
};

// The object-parameter row of id (table 13), empty when absent.
CParamRowView LookUpObjectRow(int32_t rowId);
