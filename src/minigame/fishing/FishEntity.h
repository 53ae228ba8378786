#pragma once

#include "app/handle/HandleTable.h"
#include "graphics/MathTypes.h"
#include "minigame/fishing/FishRow.h"
#include "world/MsbEntry.h"

#include <cstdint>

class CFish;
class CFishHover;
class CFishSchool;
class CFishWanderer;

// Where the fish's map objects come from: by default the object manager
// (made at a fish part, moved by matrix, deleted by handle). Each answers
// nothing / -1 without an object manager.
class CFishObjects
{
public:
    virtual ~CFishObjects() = default;
    // The new object's handle, -1 when it could not be made.
    virtual int32_t Create(int32_t objectRowId, const MsbPartEntry& part);
    virtual void SetMatrix(int32_t handle, const Matrix44& matrix);
    virtual void Delete(int32_t handle);
};

// Test seam: null puts the object manager's back, which the game uses.
void SetFishObjects(CFishObjects* objects);
CFishObjects& GetFishObjects();

// One fish of a school: its map object, the FishingParam2 row of its kind
// and the behaviours that move it. It wanders (mode 0) until asked to
// approach the bait (1) or look at it (2), switching only while the current
// behaviour idles; a new fish grows in from nothing over frames 151..240.
// The fish keeps its own matrix and hands every change to its object.
class CFishEntity : public CHandleItem
{
public:
    static constexpr int32_t kModeWander = 0;
    static constexpr int32_t kModeApproach = 1;
    static constexpr int32_t kModeLook = 2;
    static constexpr uint8_t kAppearHidden = 150;
    static constexpr uint8_t kAppearFull = 240;
    static constexpr uint8_t kAppearAtOnce = 255;

    CFishEntity(CFishSchool* school, int32_t rowId);
    ~CFishEntity() override;

    // Makes the object at part, places it at point turned by heading and
    // starts the behaviours. False, and no behaviours, without the row or
    // when the object cannot be made.
    bool Spawn(const MsbPartEntry& part, const Vector4& point, uint8_t appear, float heading);
    // Stops and deletes the behaviours and the object.
    void Despawn();
    void Update(float dt);

    void RequestApproach(const Vector4& bait);
    void RequestLook(const Vector4& bait);
    // Back to wandering at once; a request not yet taken up is only dropped.
    void Cancel();

    const Matrix44& GetMatrix() const { return m_matrix; }
    void SetMatrix(const Matrix44& matrix);
    // The school's centre at the fish's swim height, and its radius; the
    // origin and 0 without a school.
    void GetSchoolArea(Vector4* centre, float* radius) const;
    void ReportBite();
    void ReportLetGo();

    CFishSchool* GetSchool() const { return m_school; }
    int32_t GetRowId() const { return m_rowId; }
    const CFishRow& GetRow() const { return m_row; }
    int32_t GetObject() const { return m_object; }
    bool HasBehaviours() const { return m_wanderer != nullptr; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetRequestedMode() const { return m_requestedMode; }
    uint8_t GetAppear() const { return m_appear; }
    float GetSwimHeight() const { return m_swimHeight; }
    void SetSwimHeight(float height) { m_swimHeight = height; }
    CFishWanderer* GetWanderer() const { return m_wanderer; }
    CFish* GetBaitFish() const { return m_baitFish; }
    CFishHover* GetHover() const { return m_hover; }

private:
    void DeleteBehaviours();
    void SetScale(float scale);

    CFishSchool* m_school;
    int32_t m_rowId;
    float m_swimHeight = 0.0f;
    CFishRow m_row;
    int32_t m_object = -1;
    CFishWanderer* m_wanderer = nullptr;
    CFish* m_baitFish = nullptr;
    CFishHover* m_hover = nullptr;
    int32_t m_mode = kModeWander;
    int32_t m_requestedMode = kModeWander;
    uint8_t m_appear = 0;
    Vector4 m_target{0, 0, 0, 1};
    Matrix44 m_matrix;
};
