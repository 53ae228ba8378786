/*
 * Moves a capsule in short sub-steps against one target, either a placed triangle model or another
 * capsule's sphere, and works out the push that brings it out again. Run rejects by bounds first,
 * then places the query's own copy of the mover step by step and gathers contacts, restarting
 * m_cursor for each test. SumContacts turns those contacts into m_push and adds it to m_totalPush,
 * which also shifts the later steps, so the steps must run in order from start to end. Finish then
 * hands the total to the result.
 */
#include "world/HitQuery.h"

#include "foundation/util/LittleEndian.h"
#include "resource/HitMath.h"
#include "world/HitModelShape.h"
#include "resource/HmdFormat.h"
#include "resource/HmdModel.h"

#include <cmath>

int32_t HitSubStepCount(float length, float radius, int32_t cap)
{
    float h = radius * 0.5f;
    if (!(h > 0.0f))
        return 0;
    float steps = length / h;
    // Written as a negation so that NaN and huge values also end at the cap, before the cast to
    // int32_t could overflow.
    if (!(steps < static_cast<float>(cap)))
        return cap;
    int32_t n = static_cast<int32_t>(steps);
    if (static_cast<float>(n) != steps)
        ++n;
    return n < 1 ? 1 : n;
}

// The query works on its own copy of the mover, so stepping and pushing leave the caller's capsule
// where it was.
CHitQuery::CHitQuery(const CHitCapsule& mover, CHitResult* result, CHitShape* target)
    : m_result(result), m_mover(mover), m_target(target)
{
    m_mover.ownerId = -1;
}

// The push runs from the contact point towards the mover's centre, not along the face normal,
// which is only kept for the result. Once the array is full a contact is dropped whole: its ids
// and attribute are not recorded either.
void CHitQuery::AddContact(const Vector4& point, const Vector4& faceNormal, int32_t attribute, int32_t key,
                           int32_t partId, float depth)
{
    if (m_cursor >= kMaxContacts)
        return;
    HitContact& contact = m_contacts[m_cursor++];
    contact.point = HitVec(point.x, point.y, point.z);
    contact.normal = HitVec(faceNormal.x, faceNormal.y, faceNormal.z);
    Vector4 away = HitSub(m_mover.pointA, point);
    float length = HitLength(away);
    // A centre on the contact point goes back the way it came.
    contact.pushDir = length == 0.0f ? HitScale(m_mover.direction, -1.0f) : HitScale(away, 1.0f / length);
    contact.push = HitScale(contact.pushDir, depth);
    contact.depth = depth;
    contact.attribute = attribute;
    m_result->AddId(m_target->ownerId);
    if (m_result->AddPair(key, partId, attribute))
        m_result->lastAttribute = attribute;
}

// Attribute -1 marks a contact without a surface; SumContacts then judges it by the result's
// lastAttribute.
void CHitQuery::AddSphereContact(const Vector4& point, const Vector4& dir, float depth)
{
    if (m_cursor >= kMaxContacts)
        return;
    HitContact& contact = m_contacts[m_cursor++];
    contact.point = HitVec(point.x, point.y, point.z);
    contact.normal = contact.pushDir = HitVec(dir.x, dir.y, dir.z);
    contact.push = HitScale(dir, depth);
    contact.depth = depth;
    contact.attribute = -1;
}

// A mover without push rules gets all of them. m_push is the push of this call alone, and the
// caller must still apply it to the mover; m_totalPush keeps the sum over the steps.
void CHitQuery::SumContacts()
{
    uint32_t rules = m_mover.flags & kHitPushRuleMask;
    if (rules == 0)
        rules = kHitPushRuleMask;
    CHitAxisPush x, y, z;
    for (int32_t i = 0; i < m_cursor; ++i) {
        const HitContact& contact = m_contacts[i];
        if ((rules & kHitPushXZ) != 0) {
            x.Add(contact.push.x);
            z.Add(contact.push.z);
        }
        if ((rules & (kHitPushYBoth | kHitPushUp | kHitPushDown)) != 0) {
            // Only y is affected here, as x and z are already added: with attribute 60 a push of
            // (0.1, 0.2, 0) adds 0.1 to x and nothing to y.
            int32_t attribute = contact.attribute >= 0 ? contact.attribute : m_result->lastAttribute;
            // Walls and slopes of attributes 50..99 never push along y.
            if (attribute >= 50 && attribute <= 99)
                continue;
            float py = contact.push.y;
            if (py > 0.0f) {
                if ((rules & (kHitPushUp | kHitPushYBoth)) != 0)
                    y.Add(py);
            } else if ((rules & (kHitPushDown | kHitPushYBoth)) != 0) {
                y.Add(py);
            }
        }
    }
    m_push = HitVec(x.Sum(), y.Sum(), z.Sum());
    m_totalPush = HitAdd(m_totalPush, m_push);
}

// Slot 0 is overwritten whenever a new test finds something, so the normal given is that of the
// first contact in the latest test that had one.
void CHitQuery::Finish() { m_result->SetPush(m_totalPush, m_contacts[0].normal); }

// Step 0 would be b, the start, and step n is a, the end. The pushes so far are added on top: from
// x = 0 to 4 in 4 steps, step 1 with a total push of -0.2 lands on 0.8.
void CHitQuery::PlaceMover(const Vector4& a, const Vector4& b, int32_t i, int32_t n)
{
    float t = static_cast<float>(i) / static_cast<float>(n);
    m_mover.SetStart(HitAdd(HitAdd(b, HitScale(HitSub(a, b), t)), m_totalPush));
}

// Worked out once per Run and then only read. The normals stay unscaled because TestFaces uses a
// dot product with them as a distance, which a scale would stretch.
struct CHitMeshQuery::Entry
{
    const CHitModelData* data = nullptr;
    const CHmdModel* model = nullptr;
    Matrix44 points;   // scaled, then placed
    Matrix44 normals;  // placed only
    Vector4 translation;
    Vector4 sphereCentre;
    int mode = 0;
};

namespace {

constexpr float kTurned = 0.99999f;

bool RangesOverlap(float minA, float maxA, float minB, float maxB) { return minA <= maxB && maxA >= minB; }

// Treats the sphere as the box around it, so it may pass a near miss at a corner but does not
// reject a real overlap. Without withY the caller has to test the heights.
bool SphereOverlaps(const Vector4& centre, float radius, const Vector4& min, const Vector4& max, bool withY)
{
    return RangesOverlap(centre.x - radius, centre.x + radius, min.x, max.x) &&
           RangesOverlap(centre.z - radius, centre.z + radius, min.z, max.z) &&
           (!withY || RangesOverlap(centre.y - radius, centre.y + radius, min.y, max.y));
}

// The entry against a box of the mover, by the transform's mode.
bool EntryOverlaps(const CHitModelData& data, int mode, const Vector4& translation, const Vector4& centre,
                   const Vector4& min, const Vector4& max)
{
    Vector4 lo = HitAdd(data.boxMin, translation);
    Vector4 hi = HitAdd(data.boxMax, translation);
    // Mode 0 only moves the box. After a turn about y just the box's heights still hold, so mode 1
    // takes x and z from the sphere. Once tilted, no side of the box can be used and the sphere
    // decides alone.
    switch (mode) {
    case 0:
        return HitBoxesOverlap(lo, hi, min, max);
    case 1:
        return RangesOverlap(lo.y, hi.y, min.y, max.y) && SphereOverlaps(centre, data.sphereRadius, min, max, false);
    default:
        return SphereOverlaps(centre, data.sphereRadius, min, max, true);
    }
}

}  // namespace

bool CHitMeshQuery::EntryPassesSweep(const Entry& entry) const
{
    if (!EntryOverlaps(*entry.data, entry.mode, entry.translation, entry.sphereCentre, m_mover.sweptMin,
                       m_mover.sweptMax))
        return false;
    // The cross product's length is the distance from the sphere centre to the line of travel, and
    // no component exceeds it, so one component beyond reach proves a miss. Travelling along x, a
    // centre offset of (10, 3, 0) gives (0, 0, -3), which a reach of 2 rejects. A mover at rest
    // has no such line.
    if (m_mover.length > 0.0f) {
        Vector4 c = HitCross(HitSub(entry.sphereCentre, m_mover.pointB), m_mover.direction);
        float reach = entry.data->sphereRadius + m_mover.GetRadius();
        if (std::fabs(c.x) > reach || std::fabs(c.y) > reach || std::fabs(c.z) > reach)
            return false;
    }
    return true;
}

// The answer is the result's hit field, which is not cleared here: if it was set before the call,
// even an early return answers true.
bool CHitMeshQuery::Run()
{
    const CHitModelShape* shape = static_cast<const CHitModelShape*>(m_target);
    HitModelEntry list;
    if (shape->GetModelList(&list) == 0)
        return m_result->hit != 0;
    Entry entry;
    entry.data = (m_mover.flags & kHitUseSecondModelEntry) != 0 ? list.secondary : list.primary;
    entry.model = entry.data->GetHmdModel();
    entry.normals = shape->transform;
    entry.points = shape->transform;
    Vector4 scale = entry.data->GetScale();
    if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
        Matrix44 s;
        s(0, 0) = scale.x;
        s(1, 1) = scale.y;
        s(2, 2) = scale.z;
        // The scale goes on the left to act in model space before the turn, which leaves the
        // translation in row 3 as it is.
        entry.points = Multiply(s, shape->transform);
    }
    const Matrix44& t = entry.points;
    // A turn about y keeps (1, 1) at 1 and lowers (2, 2), while a tilt lowers (1, 1). A quarter
    // turn about y gives 1 and 0, so mode 1.
    entry.mode = t(1, 1) <= kTurned ? 2 : (t(2, 2) <= kTurned ? 1 : 0);
    entry.translation = HitRow(t, 3);
    entry.sphereCentre = HitTransformPoint(t, entry.data->sphereCentre);

    if (shape->skipReject == 0 && !EntryPassesSweep(entry))
        return m_result->hit != 0;
    int32_t n = HitSubStepCount(m_mover.length, m_mover.GetRadius(), kMaxSubSteps);
    if (n == 0)
        return m_result->hit != 0;

    // Both ends are copied because PlaceMover moves m_mover itself, while each step is measured
    // from the original path.
    const Vector4 a = m_mover.pointA;
    const Vector4 b = m_mover.pointB;
    m_stepCount = n;
    m_totalPush = HitVec(0, 0, 0);
    for (m_step = 1; m_step <= n; ++m_step) {
        PlaceMover(a, b, m_step, n);
        m_cursor = 0;
        TestModelEntry(entry, 0);
        if (m_cursor == 0)
            continue;
        // Reports the way travelled from the start to the touching step instead of a push-out. A
        // mover without length has no way to report, so it only sets the up mark.
        if ((m_mover.flags & kHitStopAtFirstContact) != 0) {
            if (m_mover.length <= 0.0f)
                m_result->SetUp(1);
            else
                m_result->SetPush(HitSub(m_mover.pointA, b), m_contacts[0].normal);
            return m_result->hit != 0;
        }
        SumContacts();
        m_result->AddId(m_target->ownerId);
        m_mover.SetStart(HitAdd(m_mover.pointA, m_push));
    }
    Finish();
    return m_result->hit != 0;
}

void CHitMeshQuery::TestModelEntry(const Entry& entry, int32_t key)
{
    if (entry.model == nullptr || entry.model->IsEmpty())
        return;
    const CHitCapsule& mover = m_mover;
    if (static_cast<const CHitModelShape*>(m_target)->skipReject == 0 &&
        !EntryOverlaps(*entry.data, entry.mode, entry.translation, entry.sphereCentre, mover.sphereMin,
                       mover.sphereMax))
        return;
    int32_t count = entry.data->GetPartCount();
    // Bounded by both counts, since the placed data and the model each keep their own part list.
    for (int32_t i = 0; i < count && i < entry.model->GetPartCount(); ++i) {
        const CHitPartRef* ref = entry.data->GetPartRef(i);
        if (ref == nullptr || !ref->IsEnabled())
            continue;
        const CHmdPart* part = entry.model->GetPart(i);
        if (part->GetRoot() == nullptr)
            continue;
        TestNode(entry, *part, part->GetRoot(), key, 0);
    }
}

// Uses the entry's modes with the node's own bounds. A miss drops the node's faces and its whole
// subtree, so a node's bounds have to enclose its children.
bool CHitMeshQuery::NodeTouches(const Entry& entry, const uint8_t* node) const
{
    const Vector4& min = m_mover.sphereMin;
    const Vector4& max = m_mover.sphereMax;
    if (entry.mode == 0) {
        Vector4 lo = HitAdd(HmdLoadVector(node + hmd::kNodeBoxMin), entry.translation);
        Vector4 hi = HitAdd(HmdLoadVector(node + hmd::kNodeBoxMax), entry.translation);
        return HitBoxesOverlap(lo, hi, min, max);
    }
    Vector4 centre = HitTransformPoint(entry.points, HmdLoadVector(node + hmd::kNodeCentre));
    if (entry.mode == 1) {
        Vector4 lo = HitAdd(HmdLoadVector(node + hmd::kNodeBoxMin), entry.translation);
        Vector4 hi = HitAdd(HmdLoadVector(node + hmd::kNodeBoxMax), entry.translation);
        return RangesOverlap(lo.y, hi.y, min.y, max.y) &&
               SphereOverlaps(centre, HmdLoadFloat(node + hmd::kNodeHorizontalRadius), min, max, false);
    }
    return SphereOverlaps(centre, HmdLoadFloat(node + hmd::kNodeRadius), min, max, true);
}

void CHitMeshQuery::TestNode(const Entry& entry, const CHmdPart& part, const uint8_t* node, int32_t key, uint32_t depth)
{
    // A chain is visited from its last sibling back to its first, each node's
    // subtree and faces after its own test. Chains and depth were bounded
    // when the model loaded.
    const uint8_t* chain[hmd::kMaxSiblingChain];
    uint32_t length = 0;
    for (const uint8_t* n = node; n != nullptr && length < hmd::kMaxSiblingChain; n = entry.model->GetSibling(n))
        chain[length++] = n;
    while (length > 0) {
        // The visiting order matters: contacts past the limit are dropped, and the first one found
        // supplies the reported normal.
        const uint8_t* current = chain[--length];
        if (!NodeTouches(entry, current))
            continue;
        const uint8_t* child = entry.model->GetChild(current);
        if (child != nullptr && depth + 1 < hmd::kMaxTreeDepth)
            TestNode(entry, part, child, key, depth + 1);
        if (LoadLe16(current + hmd::kNodeFaceCount) > 0)
            TestFaces(entry, part, current, key);
    }
}

// Tests the mover's sphere at its current step against the faces stored right behind the node
// header. A face that passes the cheap tests adds one contact at the foot of the perpendicular if
// that lies inside the triangle, else contacts at corners and edges within the radius.
void CHitMeshQuery::TestFaces(const Entry& entry, const CHmdPart& part, const uint8_t* node, int32_t key)
{
    const CHmdModel& model = *entry.model;
    const Vector4 a = m_mover.pointA;
    const float r = m_mover.GetRadius();
    const float rSq = r * r;
    const Vector4& boxMin = m_mover.sphereMin;
    const Vector4& boxMax = m_mover.sphereMax;
    const int32_t partId = part.GetPartId();
    uint32_t faceCount = LoadLe16(node + hmd::kNodeFaceCount);
    const uint8_t* faces = node + hmd::kNodeHeaderSize;
    for (uint32_t f = 0; f < faceCount; ++f) {
        const uint8_t* face = faces + f * hmd::kFaceSize;
        int32_t attribute = 0;
        // Read as signed, so a negative index means no material: the face keeps attribute 0 and
        // skips the flag filters.
        int32_t material = static_cast<int8_t>(face[hmd::kFaceMaterial]);
        if (material >= 0 && material < model.GetMaterialCount()) {
            attribute = model.GetMaterialAttribute(material);
            uint32_t materialFlags = model.GetMaterialFlags(material);
            if ((materialFlags & 0x8) != 0 && (m_mover.flags & kHitAllowFlag8Faces) == 0)
                continue;
            // The mover's flag word doubles as the mask here, so a bit set in both words drops the
            // face.
            if ((m_mover.flags & kHitSkipSharedMaterialFlags) != 0 && (materialFlags & m_mover.flags) != 0)
                continue;
        }
        Vector4 k[3];
        k[0] = HitTransform4(entry.points, model.GetVertex(part, LoadLe16(face) & hmd::kFaceVertexIndexMask));
        Vector4 n = HitRotate(entry.normals, model.GetNormal(part, LoadLe16(face + hmd::kFaceNormal)));
        if (HitIsZero(n))
            continue;
        // Faces are one-sided. With a radius of 0.5, a centre 0.3 in front goes on, while one 0.1
        // behind or 0.6 in front is dropped before the other two corners are loaded.
        float d = HitDot(HitSub(a, k[0]), n);
        if (d < 0.0f || d > r)
            continue;
        k[1] = HitTransform4(entry.points, model.GetVertex(part, LoadLe16(face + 2) & hmd::kFaceVertexIndexMask));
        k[2] = HitTransform4(entry.points, model.GetVertex(part, LoadLe16(face + 4) & hmd::kFaceVertexIndexMask));
        bool apart = false;
        for (int axis = 0; axis < 3 && !apart; ++axis) {
            float lo = HitAxis(boxMin, axis);
            float hi = HitAxis(boxMax, axis);
            float v0 = HitAxis(k[0], axis), v1 = HitAxis(k[1], axis), v2 = HitAxis(k[2], axis);
            apart = (v0 < lo && v1 < lo && v2 < lo) || (v0 > hi && v1 > hi && v2 > hi);
        }
        if (apart)
            continue;
        Vector4 e[3] = {HitSub(k[1], k[0]), HitSub(k[2], k[1]), HitSub(k[0], k[2])};
        Vector4 p = HitSub(a, HitScale(n, d));
        // The axis where the normal is largest is left out, and the inside test runs in the other
        // two. This keeps the flattened triangle from collapsing to a line. A floor normal (0, 1,
        // 0) gives o = 1, u = 2, v = 0.
        float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        int o = (ax > az && ax > ay) ? 0 : ((az > ay && ax <= az) ? 2 : 1);
        int u = (o + 1) % 3;
        int v = (u + 1) % 3;
        float no = HitAxis(n, o);
        bool inside = true;
        for (int i = 2; i >= 0; --i) {
            const Vector4& ki = k[i];
            const Vector4& kj = k[(i + 1) % 3];
            const Vector4& ei = e[i];
            // The point is outside an edge when c and the normal's component have opposite signs.
            // For normal (0, 1, 0) and an edge from the origin to (0, 0, 2), p.x = -0.1 gives c =
            // -0.2: outside. Zero counts as inside. The loop does not stop at the first such edge,
            // so a face can add several contacts.
            float c =
                HitAxis(ei, u) * (HitAxis(p, v) - HitAxis(ki, v)) - HitAxis(ei, v) * (HitAxis(p, u) - HitAxis(ki, u));
            if (!((c > 0.0f && no < 0.0f) || (c < 0.0f && no > 0.0f)))
                continue;
            float cornerSq = HitLengthSq(HitSub(ki, a));
            if (cornerSq <= rSq)
                AddContact(ki, n, attribute, key, partId, r - std::sqrt(cornerSq));
            float edgeSq = HitLengthSq(ei);
            // An edge of no length would divide by zero, and its corner has already been tested.
            if (edgeSq != 0.0f) {
                // Finds the nearest point on the edge's line: for an edge from the origin to (4,
                // 0, 0) and a centre at (1, 0.3, 0), t is 4 / 16 = 0.25 and q is (1, 0, 0). With
                // radius 0.5 the depth is 0.2. The range check below drops a q beyond either end.
                float t = HitDot(HitSub(a, ki), ei) / edgeSq;
                Vector4 q = HitAdd(ki, HitScale(ei, t));
                float qSq = HitLengthSq(HitSub(a, q));
                bool between = true;
                for (int axis = 0; axis < 3; ++axis) {
                    float lo = std::fmin(HitAxis(ki, axis), HitAxis(kj, axis));
                    float hi = std::fmax(HitAxis(ki, axis), HitAxis(kj, axis));
                    float qa = HitAxis(q, axis);
                    between = between && qa >= lo && qa <= hi;
                }
                if (qSq <= rSq && between)
                    AddContact(q, n, attribute, key, partId, r - std::sqrt(qSq));
            }
            inside = false;
        }
        if (inside)
            AddContact(p, n, attribute, key, partId, r - HitLength(HitSub(a, p)));
    }
}

bool CHitSphereQuery::Run()
{
    CHitCapsule* target = static_cast<CHitCapsule*>(m_target);
    // The radius is switched on the target itself, not on a copy, so every way out below has to
    // pass the switch back.
    bool useAlt = (m_mover.flags & kHitUseTargetAltRadius) != 0 && target->altRadius > 0.0f;
    if (useAlt)
        target->UseAltRadius();
    if (HitBoxesOverlap(m_mover.sweptMin, m_mover.sweptMax, target->sphereMin, target->sphereMax)) {
        float r = m_mover.GetRadius();
        // The cap is left very high here because the step limit is applied later, to the steps
        // left after skipping.
        int32_t n = HitSubStepCount(m_mover.length, r, 1 << 30);
        // A mover of no radius cannot touch anything.
        if (n > 0) {
            float h = r * 0.5f;
            // The free distance in units of h. No step is longer than h, so that many whole steps
            // cannot go past the first touch: centres 10 apart with radii of 1 give 8 / 0.5 = 16
            // steps to skip.
            float gap = (HitLength(HitSub(m_mover.pointB, target->pointA)) - r - target->GetRadius()) / h;
            // Sub-steps that cannot touch yet are skipped; starting inside the
            // target skips none, and at least the last one runs.
            int32_t skipped = 0;
            if (gap > 0.0f)
                skipped = gap < static_cast<float>(n - 1) ? static_cast<int32_t>(gap) : n - 1;
            // PlaceMover divides by the lowered n, so the last step still ends at a, only with
            // longer steps.
            if (n - skipped > kMaxSubSteps)
                n = skipped + kMaxSubSteps;
            const Vector4 a = m_mover.pointA;
            const Vector4 b = m_mover.pointB;
            m_stepCount = n;
            m_totalPush = HitVec(0, 0, 0);
            for (m_step = skipped + 1; m_step <= n; ++m_step) {
                PlaceMover(a, b, m_step, n);
                // The push rules may have held back part of the push, so a second pass tests again
                // from the pushed position. SetStart has to come before it, or the same overlap
                // would be counted twice.
                for (int pass = 0; pass < 2; ++pass) {
                    m_cursor = 0;
                    TestSpheres(*target);
                    SumContacts();
                    m_result->AddId(m_target->ownerId);
                    m_mover.SetStart(HitAdd(m_mover.pointA, m_push));
                    if (m_cursor == 0)
                        break;
                }
            }
            Finish();
        }
    }
    if (useAlt)
        target->UseBaseRadius();
    return m_result->hit != 0;
}

// Adds at most one contact. Spheres that just touch count, with depth 0.
void CHitSphereQuery::TestSpheres(const CHitCapsule& target)
{
    if (!HitBoxesOverlap(m_mover.sphereMin, m_mover.sphereMax, target.sphereMin, target.sphereMax))
        return;
    Vector4 away = HitSub(m_mover.pointA, target.pointA);
    float d = HitLength(away);
    float reach = m_mover.GetRadius() + target.GetRadius();
    if (d > reach)
        return;
    Vector4 dir = d == 0.0f ? HitScale(m_mover.direction, -1.0f) : HitScale(away, 1.0f / d);
    // Radii 0.5 and 0.7 with centres 1.0 apart give a depth of 0.2. The stored point is the
    // mover's centre after that push, not a point on either surface.
    float depth = reach - d;
    AddSphereContact(HitAdd(m_mover.pointA, HitScale(dir, depth)), dir, depth);
}
