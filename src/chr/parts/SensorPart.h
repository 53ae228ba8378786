#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CGameModel;
class CHeap;
class CHitCapsule;

// One collision sphere that follows a node of the body model.
class CSensorSphere
{
public:
    CSensorSphere(CHitCapsule* shape, CGameModel* model, float radius, int32_t node)
        : m_shape(shape), m_model(model), m_radius(radius), m_node(node)
    {
    }
    CSensorSphere(const CSensorSphere&) = delete;
    CSensorSphere& operator=(const CSensorSphere&) = delete;
    // Takes the shape out of the world it was added to, then frees it.
    virtual ~CSensorSphere();

    Vector4 ComputeCentre() const;
    void Register();
    void Update();
    CHitCapsule* GetShape() const { return m_shape; }

private:
    enum EWorld : uint8_t { kNoWorld, kMapHitWorld, kHitWorld };

    CHitCapsule* m_shape;
    CGameModel* m_model;
    float m_radius;
    int32_t m_node;
    // The world that took the shape: removing it from another one would
    // leave it dangling in this one.
    EWorld m_world = kNoWorld;
};

// An enemy's sensor (slot 30): where the others see and reach it.
class CSensorPart
{
public:
    static constexpr int32_t kCapacity = 1;

    CSensorPart(int32_t actorHandle, CGameModel* model, CHeap* heap)
        : m_actorHandle(actorHandle), m_model(model), m_heap(heap)
    {
    }
    CSensorPart(const CSensorPart&) = delete;
    CSensorPart& operator=(const CSensorPart&) = delete;
    virtual ~CSensorPart();

    // False when the part has its sphere already or the heap is full.
    bool AddSphere(int32_t node, float radius);
    void RegisterAll();
    void UpdateAll(float dt);
    void SetDisabledAll(bool off);
    // Clears (true) or sets (false) the on-screen bit of every sphere.
    void SetOnScreenAll(bool clear);
    // (0, 0, 0) for an index not below the count.
    void GetCentre(int32_t index, Vector4* out) const;
    int32_t GetCount() const { return m_count; }
    const CSensorSphere* GetSphere(int32_t index) const
    {
        return index >= 0 && index < m_count ? m_spheres[index] : nullptr;
    }

private:
    int32_t m_actorHandle;
    CGameModel* m_model;
    CHeap* m_heap;
    CSensorSphere* m_spheres[kCapacity] = {};
    int32_t m_count = 0;
};
