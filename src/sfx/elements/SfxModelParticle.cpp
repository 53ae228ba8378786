/*
 * Puts an effect element on screen as a model instance. Init looks up the model set, builds the
 * model and an optional motion, then places the element and draws its random speed, spin and size.
 * Update advances the motion, moves the element and scrolls the texture, while Submit derives the
 * matrix and colour from the current age and queues the draw. The controller is bound to a bone
 * map that Submit hands to the model, so the two must exist together or not at all.
 */
#include "sfx/elements/SfxModelParticle.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MapPartModel.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "resource/ChrAnimBinder.h"
#include "resource/FlverModelResource.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxResourceSets.h"

#include <cmath>
#include <cstdio>

namespace {

// Byte offsets into the effect record. A span follows the values it varies: angles at 40, 44 and
// 48, their spans from 52. kScaleTrack stands for three tracks in a row, X, Y and Z, which
// ModelMatrix reaches by adding SfxKeyTrack::kSize per axis.
enum : uint32_t {
    kModelSet = 24,
    kTextureId = 26,
    kBlendMode = 30,
    kDepthTestKept = 31,
    kSpeed = 32,
    kSpeedExtra = 36,
    kAngles = 40,
    kAngleSpans = 52,
    kSpin = 64,
    kLargestX = 72,
    kLargestY = 76,
    kLargestZ = 80,
    kSameFactor = 84,
    kFacing = 85,
    kVelocityFrame = 93,
    kLightSet = 94,
    kFog = 95,
    kSortBias = 96,
    kMotionId = 100,
    kMotionLoop = 102,
    kThrustTrack = 104,
    kFallTrack = 120,
    kDragTrack = 136,
    kScaleTrack = 168,
    kAlphaTrack = 216,
    kRedTrack = 232,
    kGreenTrack = 248,
    kBlueTrack = 264,
    kBrightnessTrack = 280,
    kScrollUTrack = 312,
    kScrollVTrack = 328,
};

// Compared with a signed read of the byte; read unsigned, the same byte would be 254 and not
// match.
constexpr int8_t kNoFog = -2;

// Scales a colour byte, truncates, and stays within 0 to 255: 0.5 x 201 gives 100, 1.5 x 200 gives
// 255.
uint32_t Product(float factor, uint32_t value)
{
    const float v = factor * static_cast<float>(value);
    // Written as a negated test so that NaN also ends at 0; converting NaN or a negative float to
    // unsigned is undefined.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255u : static_cast<uint32_t>(v);
}

}  // namespace

CSfxModelParticle::~CSfxModelParticle()
{
    DeleteInHeap(m_boneMap);
    m_boneMap = nullptr;
    DeleteInHeap(m_controller);
    m_controller = nullptr;
    // Init may have swapped a texture through the model, so this has to run while the model still
    // exists. The pointer is null when Init stopped before making one.
    if (m_model != nullptr)
        m_model->RestoreReplacedTextures();
    DeleteInHeap(m_model);
    m_model = nullptr;
}

// Leaves both m_controller and m_boneMap null when the record names no motion or the set holds
// none; Update and Submit test for that.
void CSfxModelParticle::BuildMotion(int32_t modelSet)
{
    const SfxRecord& r = GetRecord();
    const int16_t motion = r.S16(kMotionId);
    const CChrAnimBinder* motions = motion >= 0 ? FindSfxModelMotion(modelSet) : nullptr;
    CMotionSet* set = motions != nullptr ? motions->GetMotionSet() : nullptr;
    if (set == nullptr || set->GetMotionCount() <= 0)
        return;
    m_controller = NewInHeap<CMotionController>(GetSfxHeap());
    m_boneMap = NewInHeap<CMotionBoneMap>(kHeapGameResource);
    // Without either there is no motion: the model keeps its pose.
    if (m_controller == nullptr || m_boneMap == nullptr || !m_controller->Bind(set, 0, false)) {
        // Both are dropped even if just one failed: Update tests the controller and Submit tests
        // the map, so a lone survivor would run half of the motion path.
        DeleteInHeap(m_controller);
        m_controller = nullptr;
        DeleteInHeap(m_boneMap);
        m_boneMap = nullptr;
        return;
    }
    m_controller->SetApplyScale(true);
    m_controller->BindBones(m_boneMap);
    m_controller->Play(motion, r.U8(kMotionLoop) != 0, 0.0f, 0.0f, 1.0f);
    // No time passes here; the motion is evaluated and applied once at its start so that a pose
    // has been applied before the first Update.
    m_controller->Update(0.0f);
    m_controller->Apply();
}

bool CSfxModelParticle::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    const int16_t modelSet = r.S16(kModelSet);
    CFlverModelResource* resource = FindSfxModel(modelSet);
    if (resource == nullptr)
        return false;
    m_model = NewInHeap<CMapPartModel>(GetSfxHeap());
    if (m_model == nullptr)
        return false;
    // From here on a false return leaves m_model set, and the destructor frees it.
    if (m_model->SetupFromResource(resource, GetSfxHeap()) == 0 || m_model->GetInstance() == nullptr)
        return false;
    CModelInstance& instance = *m_model->GetInstance();
    instance.flags |= kInstanceOwnColours | kInstanceOneColour;
    const int8_t blend = r.S8(kBlendMode);
    instance.SetBlendMode(static_cast<uint8_t>(blend));
    if (blend == 1) {
        instance.SetDefaultRenderBucket(2);
        instance.SetRenderBucket(2);
    } else {
        instance.flags |= kInstanceKeepBlend;
        instance.SetAlphaReference(1);
        instance.SetDefaultRenderBucket(kSfxRenderBucket);
        instance.SetRenderBucket(kSfxRenderBucket);
    }
    const int8_t lightSet = r.S8(kLightSet);
    if (lightSet >= 0)
        instance.SetLightSet(lightSet);
    const int16_t texture = r.S16(kTextureId);
    if (texture >= 0) {
        char name[64];
        std::snprintf(name, sizeof name, "sm%04d", static_cast<int>(modelSet));
        // The option at 28 that the format passes along means nothing to the
        // model.
        m_model->ReplaceTextureFromList(name, static_cast<uint32_t>(texture));
    }
    BuildMotion(modelSet);
    m_matrix = Matrix44{};
    // The size factors are multiples of the inherited factor, so 0 would give a model of no size.
    // The model and motion already exist at this point and go with the destructor.
    if (context.inheritedFactor == 0.0f)
        return false;
    // The drawn angles steer the launch velocity alone; the element itself is placed with the
    // spawn rotation. They are drawn even when the speed is 0, so the random sequence advances in
    // either case.
    const Vector4 q = SfxQuatMultiply(DrawAngles(kAngles, kAngleSpans), context.rotation);
    PlaceFromContext(context.position, context.rotation, r.GetAttach(), r.GetEndWithParent());
    ApplyLifeAndDelay();
    const float speed = r.F32(kSpeed), extra = r.F32(kSpeedExtra);
    // An element launched with a speed is not marked static. Without one, it is static if its
    // three curves do nothing, and MotionStep then returns at once.
    if (speed != 0.0f || extra != 0.0f)
        SetupVelocity(q, r.U8(kVelocityFrame), speed, extra, context.direction);
    else
        m_static = HasNoMotionCurves(kFallTrack, kThrustTrack, kDragTrack) ? 1 : 0;
    SetupSpin(kSpin);
    const uint32_t largest[3] = {kLargestX, kLargestY, kLargestZ};
    SetupSizeFactors(largest, 3, kSameFactor);
    if (r.S8(kFog) == kNoFog)
        instance.flags |= kInstanceNoFog;
    // A record without byte 31 draws its model over whatever lies in front.
    if (r.U8(kDepthTestKept) == 0)
        m_model->SetDepthTestOff(1);
    return true;
}

void CSfxModelParticle::Update(float step)
{
    const float seconds = step * kSfxSecondsPerFrame;
    if (m_controller != nullptr) {
        m_controller->Update(seconds);
        m_controller->Apply();
    }
    MotionStep(step, kFallTrack, kThrustTrack, kDragTrack);
    // No track turns the spin here: it keeps the value drawn in Init, brought into [-pi, pi]. A
    // drawn 4.0 becomes about -2.28.
    m_spin = SfxWrapAngle(m_spin);
    if (m_model != nullptr && m_model->GetInstance() != nullptr) {
        const SfxRecord& r = GetRecord();
        // The tracks hold rates, so each step adds a share to the running offset: a rate of 0.5
        // over 0.1 seconds adds 0.05.
        m_model->GetInstance()->AddTextureOffset(r.Track(kScrollUTrack).Evaluate(GetAge()) * seconds,
                                                 r.Track(kScrollVTrack).Evaluate(GetAge()) * seconds);
    }
}

// Evaluates the keyed colour at the element's current age. Brightness scales red, green and blue;
// the effect's own alpha scales alpha alone.
uint32_t CSfxModelParticle::ColourWord() const
{
    const SfxRecord& r = GetRecord();
    const float age = GetAge();
    uint32_t alpha = r.TrackU8(kAlphaTrack).EvaluateU8(age);
    uint32_t red = r.TrackU8(kRedTrack).EvaluateU8(age);
    uint32_t green = r.TrackU8(kGreenTrack).EvaluateU8(age);
    uint32_t blue = r.TrackU8(kBlueTrack).EvaluateU8(age);
    const float brightness = r.Track(kBrightnessTrack).Evaluate(age);
    if (brightness != 1.0f) {
        red = Product(brightness, red);
        green = Product(brightness, green);
        blue = Product(brightness, blue);
    }
    const float effectAlpha = GetContext()->alpha;
    if (effectAlpha != 1.0f)
        alpha = Product(effectAlpha, alpha);
    // Each channel must fit in 8 bits or it would spill into its neighbour, which is why Product
    // clamps. Red 255, green 128, blue 0 and alpha 255 pack to 0xFF0080FF.
    return red | green << 8 | blue << 16 | alpha << 24;
}

Matrix44 CSfxModelParticle::ModelMatrix() const
{
    const SfxRecord& r = GetRecord();
    const float age = GetAge(), scale = GetContext()->scale;
    float axis[3];
    // Start factor x keyed scale x effect scale: 1.2 x 2 x 0.5 gives 1.2 for that axis.
    for (uint32_t i = 0; i < 3; ++i)
        axis[i] = m_sizeFactor[i] * r.Track(kScaleTrack + SfxKeyTrack::kSize * i).Evaluate(age) * scale;
    Matrix44 m;
    switch (r.S8(kFacing)) {
    case 1:
        m = m_spin != 0.0f ? SfxBillboardMatrixRolled(m_spin) : SfxBillboardMatrix();
        break;
    case 2:
        m = m_spin != 0.0f ? SfxUprightMatrixRolled(m_spin) : SfxUprightMatrix();
        break;
    default: {
        Vector4 q = GetWorldRotation();
        // The spin turns about axis 2, Z, and is combined with the world rotation before the
        // matrix is made.
        if (m_spin != 0.0f)
            q = SfxQuatMultiply(q, SfxQuatAxis(2, m_spin));
        m = SfxMatrixOfRotation(q);
        break;
    }
    }
    // The first three rows are the model's own axes, so scaling by row stretches the model along
    // itself. Scaling by column would stretch along the world axes and skew a turned model.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m(row, col) *= axis[row];
    const Vector4& p = GetWorldPosition();
    // The translation lives in the fourth row. It is written after the scaling, so the scale does
    // not touch the position.
    m(3, 0) = p.x;
    m(3, 1) = p.y;
    m(3, 2) = p.z;
    m(3, 3) = 1.0f;
    return m;
}

bool CSfxModelParticle::Submit()
{
    if (m_model == nullptr || m_model->GetInstance() == nullptr)
        return true;
    m_matrix = ModelMatrix();
    m_model->SetWorldMatrix(m_matrix);
    m_model->MarkBoneTableChanged();
    // A model without a motion skips this and keeps its pose. The update passes zero time because
    // the controller has already advanced the motion in Update.
    if (m_boneMap != nullptr) {
        m_model->BindPose(*m_boneMap);
        m_model->MarkBoneTableChanged();
        m_model->Update(0.0f);
    }
    m_model->GetInstance()->SetModelColour(ColourWord());
    m_model->Draw(GetRecord().F32(kSortBias));
    return true;
}
