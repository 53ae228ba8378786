#pragma once

#include "world/HitModelShape.h"
#include "world/HitShape.h"

class CHmdModel;
class CHmdPart;

struct HitContact
{
    Vector4 point{0, 0, 0, 1};
    Vector4 normal{0, 0, 0, 1};
    Vector4 pushDir{0, 0, 0, 1};
    Vector4 push{0, 0, 0, 1};
    float depth = 0;
    int32_t attribute = 0;
};

// Sub-steps of half the mover's radius over its sweep: length / h rounded
// up, at least 1, at most cap. 0 for a radius of 0.
int32_t HitSubStepCount(float length, float radius, int32_t cap);

// One collision query of a moving capsule against one target. It sweeps its
// own copy of the mover in half-radius sub-steps and writes the push-out into
// the result; the real mover is never changed.
class CHitQuery
{
public:
    static constexpr int32_t kMaxContacts = 16;
    static constexpr int32_t kMaxSubSteps = 200;

    CHitQuery(const CHitCapsule& mover, CHitResult* result, CHitShape* target);
    virtual ~CHitQuery() = default;

    // The result's hit flag.
    virtual bool Run() { return false; }

protected:
    void AddContact(const Vector4& point, const Vector4& faceNormal, int32_t attribute, int32_t key, int32_t partId,
                    float depth);
    void AddSphereContact(const Vector4& point, const Vector4& dir, float depth);
    int32_t ContactCount() const { return m_cursor; }
    void SumContacts();
    void Finish();
    // The mover's centre at sub-step i of n, carried by the push so far.
    void PlaceMover(const Vector4& a, const Vector4& b, int32_t i, int32_t n);

    CHitResult* m_result;
    Vector4 m_push{0, 0, 0, 1};
    Vector4 m_totalPush{0, 0, 0, 1};
    int32_t m_step = 0;
    int32_t m_stepCount = 0;
    CHitCapsule m_mover;
    HitContact m_contacts[kMaxContacts];
    int32_t m_cursor = 0;
    CHitShape* m_target;
};

// Against the triangles of a hit-model shape.
class CHitMeshQuery final : public CHitQuery
{
public:
    CHitMeshQuery(const CHitCapsule& mover, CHitResult* result, CHitModelShape* target)
        : CHitQuery(mover, result, target)
    {
    }
    bool Run() override;

private:
    struct Entry;
    bool EntryPassesSweep(const Entry& entry) const;
    void TestModelEntry(const Entry& entry, int32_t key);
    void TestNode(const Entry& entry, const CHmdPart& part, const uint8_t* node, int32_t key, uint32_t depth);
    bool NodeTouches(const Entry& entry, const uint8_t* node) const;
    void TestFaces(const Entry& entry, const CHmdPart& part, const uint8_t* node, int32_t key);
};

// Against another capsule.
class CHitSphereQuery final : public CHitQuery
{
public:
    CHitSphereQuery(const CHitCapsule& mover, CHitResult* result, CHitCapsule* target)
        : CHitQuery(mover, result, target)
    {
    }
    bool Run() override;

private:
    void TestSpheres(const CHitCapsule& target);
};
