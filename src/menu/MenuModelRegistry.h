#pragma once

#include "app/handle/HandleTable.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CChrAnimBinder;
class CChrModelBinder;
class CCharacterModel;
class CFlverModelResource;
class CHeap;
class CMenuModelRegistry;
class CModelResource;
class CMotionBoneMap;
class CMotionController;
class CMotionSet;
class CObjModelResource;
class COrbitCamera;

// A small 3D model shown inside a menu layout: loads one character or
// object asynchronously, plays a motion on it and draws it into its
// rectangle of the screen. Screens set the public fields directly.
class CModelViewBase : public CHandleItem
{
public:
    enum LoadState : int32_t { kIdle = 0, kWaiting = 1, kLoading = 2, kReady = 4 };

    CModelViewBase();
    ~CModelViewBase() override;
    CModelViewBase(const CModelViewBase&) = delete;
    CModelViewBase& operator=(const CModelViewBase&) = delete;

    virtual void Update(float dt);
    virtual void Draw();
    virtual int32_t GetParamId() const { return -1; }
    virtual void SetExpression(int32_t id, uint8_t flag)
    {
        (void)id;
        (void)flag;
    }
    virtual int32_t GetExpression() const { return -1; }
    virtual void SetFurPattern(int32_t id) { (void)id; }
    virtual int32_t GetFurPattern() const { return -1; }
    virtual int32_t CreateModel(CHeap* heap) = 0;
    virtual int32_t RequestResources(CHeap* heap) = 0;
    virtual bool AreResourcesLoaded() const = 0;

    // Plays on the controller (blend 2 frames from frame 0) and keeps the
    // id, also without a controller, for the model made later.
    void PlayMotion(int32_t id, bool loop);
    // True without a controller.
    bool IsMotionFinished() const;
    // Plays the other view's motion, looping, unblended, from its time: 1;
    // 0 when either has no controller or no view has the handle.
    int32_t SyncMotion(int32_t handle);
    // Width over height; 480/272 for a rectangle without height.
    float GetAspect() const;
    // The model's node matrix result; 0 without a model.
    int32_t GetNodeMatrix(int32_t node, Matrix44* out) const;
    bool IsReady() const { return shown != 0 && m_loadState == kReady; }
    void Animate(float dt);

    int32_t GetLoadState() const { return m_loadState; }
    int32_t GetMotionId() const { return m_motionId; }
    CCharacterModel* GetModel() const { return m_model; }
    CMotionController* GetController() const { return m_controller; }
    // The registry that holds the view (attach targets are looked up there).
    void SetRegistry(CMenuModelRegistry* registry) { m_registry = registry; }

    Matrix44 world;
    uint8_t shown = 0;
    float rect[4] = {};  // left, top, right, bottom in screen pixels
    float sortKey = 0.0f;
    uint8_t animate = 1;
    int32_t attachTarget = -1;  // a view handle
    int32_t attachNode = -1;

protected:
    // Starts the load: waiting with the delay.
    void Begin(CHeap* heap, float delay);
    // The model from the binder's draw data in the heap with draw groups 2
    // and light set 7; null without room.
    CCharacterModel* MakeModel(CModelResource* data, CHeap* heap);
    // A controller over the motion set, its bones mapped, playing the
    // current motion looping.
    void BindMotions(CMotionSet* set);
    // The world matrix into the model.
    void PlaceModel();
    // The controller, bone map and model; derived views call it before they
    // release the binders these read.
    void DestroyModel();

    CCharacterModel* m_model = nullptr;
    CMotionSet* m_motionSet = nullptr;
    CMotionController* m_controller = nullptr;
    CMotionBoneMap* m_boneMap = nullptr;
    int32_t m_motionId = -1;
    int32_t m_loadState = kIdle;
    CHeap* m_heap = nullptr;
    float m_delay = -1.0f;
    CMenuModelRegistry* m_registry = nullptr;
};

// A character by its Character.param id; its first motion is the menu idle
// loop 5000.
class CModelView final : public CModelViewBase
{
public:
    static constexpr int32_t kIdleMotion = 5000;

    CModelView();
    ~CModelView() override;

    // 0 when not idle, for id -1 or without the row; else waiting 0.1 s.
    int32_t Start(int32_t id, CHeap* heap);
    int32_t GetParamId() const override { return m_paramId; }
    void SetExpression(int32_t id, uint8_t flag) override;
    int32_t GetExpression() const override;
    void SetFurPattern(int32_t id) override;
    int32_t GetFurPattern() const override;
    int32_t CreateModel(CHeap* heap) override;
    int32_t RequestResources(CHeap* heap) override;
    bool AreResourcesLoaded() const override;

private:
    void ReleaseResources();

    CChrModelBinder* m_binder = nullptr;
    CChrAnimBinder* m_animations = nullptr;
    CChrModelBinder* m_baseBinder = nullptr;
    CChrAnimBinder* m_baseAnimations = nullptr;
    CFlverModelResource* m_head = nullptr;
    CFlverModelResource* m_body = nullptr;
    int32_t m_expressionId = 5002;
    uint8_t m_expressionFlag = 0;
    int32_t m_furPattern = -1;
    int32_t m_paramId = -1;
};

// A village object by its ObjectParam id.
class CObjectModelView final : public CModelViewBase
{
public:
    ~CObjectModelView() override;

    // 0 when not idle or without the row; else the load starts next update.
    int32_t Start(int32_t id, CHeap* heap);
    int32_t GetParamId() const override { return m_paramId; }
    int32_t CreateModel(CHeap* heap) override;
    int32_t RequestResources(CHeap* heap) override;
    bool AreResourcesLoaded() const override;

private:
    CObjModelResource* m_binder = nullptr;
    int32_t m_paramId = -1;
};

// Up to twelve model views and the preview camera they share; the UI system
// owns it, updates it every frame, and the layout's model element draws it.
class CMenuModelRegistry
{
public:
    static constexpr uint32_t kViewCount = 12;
    static constexpr uint8_t kHandleKind = 10;

    CMenuModelRegistry();
    ~CMenuModelRegistry();
    CMenuModelRegistry(const CMenuModelRegistry&) = delete;
    CMenuModelRegistry& operator=(const CMenuModelRegistry&) = delete;

    // The view's handle; -1 without the row, when it cannot start or when
    // all twelve are in use (nothing is left then).
    int32_t AddCharacter(int32_t id);
    int32_t AddObject(int32_t id);
    // 1 when a view was found and deleted.
    int32_t Remove(int32_t handle);
    // The handle table's view; null for a handle that holds none.
    CModelViewBase* GetView(int32_t handle) const;
    const CHandleTable& GetHandleTable() const { return m_table; }
    int32_t CountViews() const;

    // Resets the camera (near 0.08, far 100) and sets its position, orbit
    // target, orbit angles (pitch, yaw, third; radians) and distance.
    void SetCamera(const float (&position)[3], const float (&target)[3], const float (&angles)[3], float distance);
    void CommitCamera() {}
    COrbitCamera* GetCamera() const { return m_camera; }

    void Update(float dt);
    // The views in ascending sort key, the depth cleared under the first.
    void Draw();
    // The last draw's order (handles) and the view whose rectangle had its
    // depth cleared (-1 none).
    int32_t GetDrawnCount() const { return m_drawnCount; }
    int32_t GetDrawn(int32_t i) const { return i >= 0 && i < m_drawnCount ? m_drawn[i] : -1; }
    int32_t GetDepthClearedView() const { return m_depthCleared; }

private:
    int32_t Add(CModelViewBase* view);
    int32_t Collect(CModelViewBase** out) const;

    CHandleTable m_table;
    COrbitCamera* m_camera = nullptr;
    int32_t m_drawn[kViewCount] = {};
    int32_t m_drawnCount = 0;
    int32_t m_depthCleared = -1;
};

// The UI system's registry (null before the menu systems exist).
CMenuModelRegistry* GetMenuModelRegistry();
// Clears the depth buffer under the rectangle, leaving the colours alone.
void ClearDepthInRect(const float (&rect)[4]);
