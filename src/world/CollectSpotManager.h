#pragma once

#include "app/handle/HandleTable.h"
#include "graphics/MathTypes.h"
#include "resource/ParamRowView.h"

#include <cstdint>

class CCollectSpot;
class MsbPartEntry;

// A record that waits for the object made for it: (type 0, 3 or 4; id) and
// the handle word the object's handle goes into.
struct CollectSpotRecord
{
    int32_t type = -1;
    int32_t id = -1;
    int32_t objectHandle = -1;
};

// What the object manager needs to make objects like a map part's: its
// draw-layer mask, second value and light slot.
struct CollectSpotPlacement
{
    int32_t layerMask = -1;
    int32_t secondValue = 0;
    int8_t lightSlot = 0;
};

// The map objects the spots act on, by object handle. The object manager
// makes the spots while it arranges its objects, so the spots reach the
// objects through this interface (installed by the world) rather than the
// manager itself. Every operation on a handle that names no object does
// nothing; the queries answer false (IsMotionFinished: true).
class ICollectSpotObjects
{
public:
    virtual bool Exists(int32_t object) const = 0;
    virtual void SetDisplayFlags(int32_t object, uint32_t flags) = 0;
    virtual void PlayMotion(int32_t object, int32_t motion, bool loop) = 0;
    virtual bool IsMotionFinished(int32_t object) const = 0;
    // The gather marker: shown (state 2, flags 1), hidden (state 1), and the
    // trigger that plays its effect (state 3) when it is shown.
    virtual void ShowMarker(int32_t object) = 0;
    virtual void HideMarker(int32_t object) = 0;
    virtual bool IsMarkerShown(int32_t object) const = 0;
    virtual bool TriggerMarker(int32_t object) = 0;
    virtual bool GetNodeMatrix(int32_t object, int32_t node, Matrix44* out) const = 0;
    // The object's matrix, its extent for the camera range refreshed.
    virtual void SetMatrix(int32_t object, const Matrix44& matrix) = 0;
    // The two stored corners of the model's bounding box.
    virtual bool GetBox(int32_t object, Vector4* first, Vector4* second) const = 0;
    // A new object of the object row placed like a part; its handle or -1.
    virtual int32_t MakeObject(int32_t objectRowId, const CollectSpotPlacement& placement) = 0;
    // The drop requests (child index, node id) the object's motion events
    // left, at most capacity of them, cleared once read.
    virtual int32_t TakeDropRequests(int32_t object, int32_t (*pairs)[2], int32_t capacity) = 0;
    // Whether the stage camera shows the point; false without a stage.
    virtual bool IsShownByCamera(const Vector4& point) const = 0;

protected:
    ~ICollectSpotObjects() = default;
};

// Null uninstalls.
void SetCollectSpotObjects(ICollectSpotObjects* objects);
ICollectSpotObjects* GetCollectSpotObjects();

// What a collection spot's gathering does and when it may happen.
class CCollectBehaviour
{
public:
    virtual ~CCollectBehaviour() = default;
    virtual void Attach(CCollectSpot* spot) = 0;
    virtual void Detach() = 0;
    virtual void Update(float dt) = 0;
    virtual bool IsGatherable() const = 0;
    virtual bool HasRemaining() const = 0;
    // 1 when something happened.
    virtual int32_t GatherDrop(int32_t gatherer, int32_t actionCode, const Vector4* position) = 0;
    virtual int32_t GatherToHand(int32_t gatherer, int32_t actionCode, const Vector4* position) = 0;
    virtual bool Refill() = 0;
};

// Makes the spots' behaviours in the game-resource heap. Gathering drops the
// characters' items, so the behaviours live with the characters, which the
// game installs; the base makes none, and without a behaviour no spot is made
// (as when the heap has no room).
class CCollectBehaviourMaker
{
public:
    virtual ~CCollectBehaviourMaker() = default;
    // A plain spot's or a child spot's point.
    virtual CCollectBehaviour* MakePoint() const { return nullptr; }
    // A tree, whose attaching makes its child spots.
    virtual CCollectBehaviour* MakeParentPoint(const CollectSpotPlacement&) const { return nullptr; }
    // A point the character of the key carries.
    virtual CCollectBehaviour* MakeCharacterPoint(int32_t) const { return nullptr; }
};

// The installed maker; the base when none is. Null uninstalls; the maker must
// outlive its use.
const CCollectBehaviourMaker& GetCollectBehaviourMaker();
void SetCollectBehaviourMaker(const CCollectBehaviourMaker* maker);

// A place where a cat gathers items: a map object tied to a CollectPointParam
// row and a behaviour that decides when and what.
class CCollectSpot : public CHandleItem
{
public:
    static constexpr int32_t kParamTable = 29;
    static constexpr float kLowest = -3.4028235e38f;
    static constexpr float kBoundsScale = 1.2f;
    static constexpr uint32_t kDisplayShown = 7;
    // CollectPointParam fields.
    static constexpr uint32_t kRowObjectId = 0;
    static constexpr uint32_t kRowBudget = 6;
    static constexpr uint32_t kRowTypeZeroDrop = 32;
    static constexpr uint32_t kRowParentFlag = 34;
    static constexpr uint32_t kRowChildRow = 36;
    static constexpr uint32_t kRowChildCount = 38;
    static constexpr uint32_t kRowDepletedMotion = 40;
    static constexpr uint32_t kRowFoundMotion = 42;
    static constexpr uint32_t kFlagHasFoundMotion = 1;
    static constexpr uint32_t kFlagFoundMotionPlayed = 2;

    CCollectSpot() = default;
    CCollectSpot(const CCollectSpot&) = delete;
    CCollectSpot& operator=(const CCollectSpot&) = delete;
    virtual ~CCollectSpot();

    void Update(float dt);
    bool IsGatherable() const;
    bool HasRemaining() const;
    // 1 when something happened; position may be null (the spot's own).
    int32_t GatherDrop(int32_t gatherer, int32_t actionCode, const Vector4* position);
    int32_t GatherToHand(int32_t gatherer, int32_t actionCode, const Vector4* position);
    // Shown and refilled; the refill's result.
    bool Activate();
    void Deactivate();
    // The stage's pick resets the spot's object before it activates it.
    void Reset() { ++m_resetCount; }
    void PlayObjectMotion(int32_t motion, bool loop);
    bool IsObjectMotionFinished() const;
    void PlaceAt(const Vector4& position, const Matrix44& matrix);
    void GetBounds(Vector4* first, Vector4* second) const;
    bool GetObjectNodeMatrix(int32_t node, Matrix44* out) const;
    bool GetObjectNodePosition(int32_t node, Vector4* out) const;
    void PlayFoundMotion();
    void ShowMarker();
    void HideMarker();
    bool IsMarkerShown() const;
    void TriggerMarker();

    // The spot's CollectPointParam row; empty when missing.
    CParamRowView GetRow() const;
    int32_t GetParameterId() const { return m_parameterId; }
    int32_t GetObjectHandle() const { return m_objectHandle; }
    bool IsActive() const { return m_active != 0; }
    bool IsInView() const { return m_inView != 0; }
    int32_t GetParentFlag() const { return m_parentFlag; }
    uint32_t GetFlags() const { return m_flags; }
    CCollectBehaviour* GetBehaviour() const { return m_behaviour; }
    int32_t GetResetCount() const { return m_resetCount; }

    // The stage camera's view of the spot, written by the camera each frame:
    // projections, the dummy points' projections, view flags (state bits
    // 0x2100000 are the spot's own) and the two marker x positions it tests
    // entering spots against.
    float projCenter = 0.0f;
    float projLeft = 0.0f;
    float projRight = 0.0f;
    float viewDummy150 = kLowest;
    float viewDummy151 = kLowest;
    float windowDummy150 = kLowest;
    float windowDummy151 = kLowest;
    uint32_t viewFlags = 0;
    float markerX[2] = {kLowest, kLowest};
    Vector4 position{0, 0, 0, 1};

private:
    friend class CCollectSpotManager;

    // The creators' shared start: ids stored, view data reset.
    void Begin(int32_t parameterId, int32_t objectHandle);
    void ResetViewData();
    void SetBehaviour(CCollectBehaviour* behaviour);
    void DestroyBehaviour();
    ICollectSpotObjects* Objects() const;

    float m_boundsScale = kBoundsScale;
    uint8_t m_inView = 0;
    int32_t m_parameterId = -1;
    int32_t m_objectHandle = -1;
    uint8_t m_active = 0;
    int32_t m_parentFlag = 0;
    uint32_t m_flags = 0;
    CCollectBehaviour* m_behaviour = nullptr;
    int32_t m_resetCount = 0;
};

// Every collection spot of a quest field: made while the map's objects are
// arranged, updated once a frame, found by handle (kind 7) or by object. One
// per quest field; null elsewhere (every user tests for null).
class CCollectSpotManager
{
public:
    static constexpr int32_t kSpotCount = 96;
    static constexpr uint8_t kHandleKind = 7;

    using Spot = CCollectSpot;

    CCollectSpotManager();
    ~CCollectSpotManager();
    CCollectSpotManager(const CCollectSpotManager&) = delete;
    CCollectSpotManager& operator=(const CCollectSpotManager&) = delete;

    static void Create();
    static void Destroy();

    // Each answers the new spot's handle, or -1 (the element is reused by
    // the next creation): a missing row or part, a part without type data
    // (plain spots) or all 96 made.
    int32_t AddPlainSpot(const MsbPartEntry* part, int32_t parameterId, int32_t objectHandle);
    int32_t AddParentSpot(const MsbPartEntry* part, int32_t parameterId, int32_t objectHandle);
    int32_t AddChildSpot(int32_t parameterId, int32_t objectHandle);
    int32_t AddCharacterSpot(int32_t parameterId, int32_t objectHandle, int32_t characterKey);
    void Update(float dt);
    // The first spot (slot order) of the object; -1 when none.
    int32_t FindByObject(int32_t objectHandle) const;
    // By handle; null for a stale or foreign one.
    CCollectSpot* GetSpot(int32_t handle) const;
    // By element, 0 .. count - 1 (the camera walks them so).
    CCollectSpot* GetSpotAt(int32_t index) const;
    int32_t GetCount() const { return m_count; }
    bool IsGatherable(int32_t handle) const;
    void Reset(int32_t handle);
    bool Activate(int32_t handle);
    void Deactivate(int32_t handle);

    // The record of (type 0, 3 or 4; id), made on first ask; null for another
    // type or when the records are used up.
    CollectSpotRecord* FindRecord(int32_t type, int32_t id);

private:
    // Registers element count, runs init on it; its handle or -1.
    template <typename Init>
    int32_t Make(Init&& init);

    CHandleTable m_handles;
    CCollectSpot m_spots[kSpotCount];
    int32_t m_count = 0;
    CollectSpotRecord m_records[kSpotCount] = {};
    int32_t m_recordCount = 0;
};

extern CCollectSpotManager* g_collectSpotManager;
