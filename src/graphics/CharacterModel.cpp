/*
 * Draws a character either as its own model or through up to two part models that follow its
 * skeleton, and carries weapons at dummy points and a face driven by an expression table. Update
 * runs the base model first, then the parts, attachments and blinking, so what follows the
 * skeleton comes after it. Setters for light, colour, alpha and layers go to the base and are
 * repeated on parts and attachments. Models are owned through raw pointers, and their resources
 * are held by explicit references that the release methods give back. Part 0 is the head and part
 * 1 the body after LoadHeadBody, while LoadWholeModels fills the two with complete models and
 * selects one.
 */
#include "graphics/CharacterModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "foundation/util/RandomGenerator.h"
#include "graphics/FaceInstance.h"
#include "graphics/FlverModel.h"
#include "graphics/ModelAttachment.h"
#include "graphics/ModelInstance.h"
#include "graphics/ModelResource.h"
#include "graphics/PartModel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char* const kFaceTextureNames[CCharacterModel::kFaceTextureCount] = {"eye_set01", "eye_set02", "mouth_set01"};

// The shared draw source of characters (the blink).
constexpr int32_t kBlinkRandomSource = kRandomField;

// Dummies an attachment sits at, and the job tools' effect.
constexpr uint8_t kAttachmentDummy = 22, kAttachmentDummyFlagged = 23;
constexpr int32_t kJobToolEffect = 304, kJobToolEffectDummy = 43;

// The render bucket of the parts and attachments drawn with a character.
constexpr int32_t kAddedModelBucket = 2;

// One factory serves all characters. While it is null, AttachWeapon cannot create an attachment
// and gives up.
AttachmentFactory s_attachmentFactory = nullptr;

// The float is rebuilt from its little-endian bits, so the row needs no particular alignment or
// host byte order.
float RowFloat(const uint8_t* row, uint32_t offset)
{
    uint32_t bits = LoadLe32(row + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t RowS16(const uint8_t* row, uint32_t offset) { return int16_t(LoadLe16(row + offset)); }

// Deletes each slot's model and lets go of its resource.
template <typename Model, size_t N>
void ReleaseSlots(Model* (&models)[N], CModelResource* (&resources)[N])
{
    for (size_t i = 0; i < N; ++i) {
        // The model goes before its resource reference, so the resource is still held while the
        // model is being destroyed.
        DeleteInHeap(models[i]);
        models[i] = nullptr;
        if (resources[i] != nullptr)
            resources[i]->ReleaseModelReference();
        resources[i] = nullptr;
    }
}

}  // namespace

void SetAttachmentFactory(AttachmentFactory factory) { s_attachmentFactory = factory; }
AttachmentFactory GetAttachmentFactory() { return s_attachmentFactory; }

CCharacterModel::CCharacterModel() : m_blinkCountdown(RandomBlinkDelay()) {}

// The parts were given pointers to this character's bones, so they are deleted here, before the
// base class destructor runs.
CCharacterModel::~CCharacterModel()
{
    ReleaseExpressionTable();
    ReleaseAttachments();
    ReleaseParts();
    for (int32_t i = 0; i < 2; ++i) {
        if (m_savedPartResources[i] != nullptr)
            m_savedPartResources[i]->ReleaseModelReference();
        m_savedPartResources[i] = nullptr;
    }
    for (ModelTextureSource& texture : m_faceTextures) {
        if (texture.IsValid())
            texture.release(texture.entry);
        texture = ModelTextureSource();
    }
}

// The delay lies between 1 and 3 seconds; a draw of 0.25 gives 1.5.
float CCharacterModel::RandomBlinkDelay()
{
    return 1.0f + 2.0f * GetRandomGenerator(kBlinkRandomSource).NextFloatInRange(0.0f, 1.0f);
}

// A phase of -1 means that no blink is in progress. UpdateBlink tells this apart from a phase that
// has just run down to 0 or slightly below.
void CCharacterModel::ResetBlink()
{
    m_blinkCountdown = RandomBlinkDelay();
    m_blinkPhase = -1.0f;
}

int32_t CCharacterModel::SetupFromModel(CFlverModel* model, CHeap* heap)
{
    if (CGameModel::SetupFromModel(model, heap) == 0)
        return 0;
    for (int32_t i = 0; i < kFaceTextureCount; ++i) {
        // Two things are kept for each face texture: its index in this model, which says where to
        // attach, and a referenced source, which says what to attach. AttachFaceTexture combines
        // them, so one eye's place can show the other eye set.
        m_faceIndex[i] = model->FindTextureByBareName(kFaceTextureNames[i]);
        ModelTextureSource& texture = m_faceTextures[i];
        // Setup can run again on the same object, so the source from an earlier run is released
        // before it is replaced.
        if (texture.IsValid())
            texture.release(texture.entry);
        texture = FindModelTexture(kFaceTextureNames[i]);
        if (!texture.IsValid())
            texture = ModelTextureSource();
        else if (texture.addRef != nullptr)
            texture.addRef(texture.entry);
    }
    return 1;
}

// Creating a CFaceInstance here is what makes the cast in GetFaceInstance valid. The channels are
// bound only when a model is present, because they come from its draw data.
CModelInstance* CCharacterModel::CreateInstance(CHeap* heap, int32_t boneCount)
{
    CFaceInstance* instance = NewInHeap<CFaceInstance>(heap, boneCount);
    if (instance != nullptr && GetModel() != nullptr)
        instance->BindChannels(GetModel()->GetDrawData());
    return instance;
}

CFaceInstance* CCharacterModel::GetFaceInstance() const
{
    // Only CreateInstance above makes this model's instance.
    return static_cast<CFaceInstance*>(GetInstance());
}

CModelAttachment* CCharacterModel::GetAttachment(int32_t slot) const
{
    return slot >= 0 && slot < kAttachmentSlots ? m_attachments[slot] : nullptr;
}

int32_t CCharacterModel::GetFaceTextureIndex(int32_t texture) const
{
    return texture >= 0 && texture < kFaceTextureCount ? m_faceIndex[texture] : -1;
}

int32_t CCharacterModel::GetPartFaceTextureIndex(int32_t texture) const
{
    return texture >= 0 && texture < kFaceTextureCount ? m_partFaceIndex[texture] : -1;
}

// Disabled and hidden attachments are visited too, so they already have the current light, colour
// and layers when they are switched on.
template <typename F>
void CCharacterModel::ForEachPartAndAttachment(F f)
{
    for (CPartModel* part : m_parts)
        if (part != nullptr)
            f(*static_cast<CGameModel*>(part));
    for (CModelAttachment* attachment : m_attachments)
        if (attachment != nullptr && attachment->GetModel() != nullptr)
            f(*attachment->GetModel());
}

void CCharacterModel::Update(float dt)
{
    // The mark is read before the base update, so the parts react to its state as it stood on
    // entry.
    bool changed = (GetFlags() & kBoneTableChanged) != 0;
    CGameModel::Update(dt);
    for (CPartModel* part : m_parts) {
        if (part == nullptr)
            continue;
        // Parts take the character's world matrix only when the bone table was marked as changed;
        // otherwise they keep the one they have.
        if (changed) {
            part->SetWorldMatrix(GetWorldMatrix());
            part->MarkBoneTableChanged();
        }
        part->Update(dt);
    }
    for (int32_t slot = 0; slot < kAttachmentSlots; ++slot) {
        CModelAttachment* attachment = m_attachments[slot];
        if (attachment == nullptr || !attachment->IsVisible() || m_attachmentEnabled[slot] == 0)
            continue;
        // The parts' or own model's dummy: an attachment is never placed at a
        // dummy of its own or of another attachment.
        Matrix44 at;
        if (BodyDummyWorldMatrix(m_attachmentDummy, &at) == 0)
            at = GetWorldMatrix();
        // Scale in the dummy's or character's axes is removed here, so it does not carry over to
        // the attachment.
        NormaliseAxes(&at);
        attachment->SetMatrix(at);
        attachment->Update(dt);
    }
    // A held expression does not blink, and neither does a character without a current expression.
    if (m_currentId >= 0 && m_currentHold == 0)
        UpdateBlink(dt);
}

// The phase counts down while the eyes are shut and the countdown runs between blinks. For
// example, a countdown of 1.5 reaches 0, the phase becomes kBlinkSeconds and the eyes close; once
// the phase has run out, the expression is restored and a new delay is drawn.
void CCharacterModel::UpdateBlink(float dt)
{
    if (m_blinkPhase > 0) {
        m_blinkPhase -= dt;
    } else if (m_blinkPhase > -1.0f) {
        // The blink just ended: the whole current expression again.
        ApplyExpression(m_currentId, true);
        ResetBlink();
    }
    if (m_blinkCountdown <= 0) {
        m_blinkCountdown = RandomBlinkDelay();
        m_blinkPhase = kBlinkSeconds;
        // Only the eyes take the blink row, so the mouth of the current expression stays as it is.
        ApplyExpressionEyes(kBlinkExpression);
    } else {
        m_blinkCountdown -= dt;
    }
}

// Returns 1 when something of the character was drawn. Attachments are left out when the body was
// not, so a weapon never appears without its bearer.
int32_t CCharacterModel::Draw(float depthBias)
{
    int32_t drawn = 0;
    if (WholeModelMode()) {
        drawn = m_selected->Draw(depthBias);
    } else if (BothParts()) {
        // One frustum test serves both parts when the body is visible.
        if (m_parts[1]->Draw(depthBias) != 0) {
            m_parts[0]->Submit(depthBias);
            // If either part passes its test the other is submitted as well, so a head and body
            // pair is drawn together or not at all.
            drawn = 1;
        } else if (m_parts[0]->Draw(depthBias) != 0) {
            m_parts[1]->Submit(depthBias);
            drawn = 1;
        }
    } else if (m_parts[0] == nullptr && m_parts[1] == nullptr) {
        drawn = CGameModel::Draw(depthBias);
    } else {
        for (CPartModel* part : m_parts)
            if (part != nullptr && part->Draw(depthBias) != 0)
                drawn = 1;
    }
    if (drawn == 0)
        return 0;
    for (int32_t slot = 0; slot < kAttachmentSlots; ++slot)
        if (m_attachments[slot] != nullptr && m_attachmentEnabled[slot] != 0)
            m_attachments[slot]->Draw(depthBias);
    return 1;
}

// Follows the same choice of models as Draw but calls Submit throughout. Part 1 goes before part
// 0, as it does there.
int32_t CCharacterModel::Submit(float depthBias)
{
    int32_t submitted = 0;
    if (WholeModelMode()) {
        submitted = m_selected->Submit(depthBias);
    } else if (m_parts[0] != nullptr || m_parts[1] != nullptr) {
        for (int32_t i : {1, 0})
            if (m_parts[i] != nullptr && m_parts[i]->Submit(depthBias) != 0)
                submitted = 1;
    } else {
        submitted = CGameModel::Submit(depthBias);
    }
    if (submitted == 0)
        return 0;
    for (int32_t slot = 0; slot < kAttachmentSlots; ++slot)
        if (m_attachments[slot] != nullptr && m_attachmentEnabled[slot] != 0)
            m_attachments[slot]->Submit(depthBias);
    return 1;
}

void CCharacterModel::Render()
{
    if (BothParts()) {
        m_parts[1]->Render();
        m_parts[0]->Render();
    } else {
        CGameModel::Render();
    }
    for (int32_t slot = 0; slot < kAttachmentSlots; ++slot)
        if (m_attachments[slot] != nullptr && m_attachmentEnabled[slot] != 0 &&
            m_attachments[slot]->GetModel() != nullptr)
            m_attachments[slot]->GetModel()->Render();
}

void CCharacterModel::SetLayerMask(int32_t mask)
{
    CGameModel::SetLayerMask(mask);
    ForEachPartAndAttachment([mask](CGameModel& model) { model.SetLayerMask(mask); });
}

void CCharacterModel::SetLightSet(int32_t index)
{
    CGameModel::SetLightSet(index);
    ForEachPartAndAttachment([index](CGameModel& model) { model.SetLightSet(index); });
}

void CCharacterModel::SetLight(int32_t index, CGenericLight* light)
{
    CGameModel::SetLight(index, light);
    ForEachPartAndAttachment([index, light](CGameModel& model) { model.SetLight(index, light); });
}

void CCharacterModel::SetDiffuseColour(uint32_t colour)
{
    CGameModel::SetDiffuseColour(colour);
    ForEachPartAndAttachment([colour](CGameModel& model) { model.SetDiffuseColour(colour); });
}

void CCharacterModel::SetAmbientColour(uint32_t colour)
{
    CGameModel::SetAmbientColour(colour);
    ForEachPartAndAttachment([colour](CGameModel& model) { model.SetAmbientColour(colour); });
}

void CCharacterModel::SetAlpha(uint8_t alpha)
{
    CGameModel::SetAlpha(alpha);
    ForEachPartAndAttachment([alpha](CGameModel& model) { model.SetAlpha(alpha); });
}

// Unlike the other setters, this one skips attachments in disabled slots, so they keep their
// earlier culling state.
void CCharacterModel::SetCulling(bool on)
{
    CGameModel::SetCulling(on);
    for (CPartModel* part : m_parts)
        if (part != nullptr)
            part->SetCulling(on);
    for (int32_t slot = 0; slot < kAttachmentSlots; ++slot)
        if (m_attachments[slot] != nullptr && m_attachmentEnabled[slot] != 0 &&
            m_attachments[slot]->GetModel() != nullptr)
            m_attachments[slot]->GetModel()->SetCulling(on);
}

// When whole models are loaded only the selected one is searched, since the other is not the one
// being drawn. Otherwise part 0 wins over part 1 if both have the dummy.
template <typename Find>
bool CCharacterModel::FindInParts(Find find) const
{
    if (WholeModelMode())
        return find(*m_selected) != 0;
    for (CPartModel* part : m_parts)
        if (part != nullptr && find(*part) != 0)
            return true;
    return false;
}

// The search order decides which model wins when several have the same dummy id. Parts come first,
// or the character's own model if it has no parts, then visible attachments. With both parts
// loaded, the own model is the last resort.
template <typename Find, typename FindOwn>
int32_t CCharacterModel::FindDummy(Find find, FindOwn findOwn) const
{
    if (FindInParts(find))
        return 1;
    const bool hasParts = WholeModelMode() || m_parts[0] != nullptr || m_parts[1] != nullptr;
    if (!hasParts && findOwn() != 0)
        return 1;
    for (CModelAttachment* attachment : m_attachments)
        if (attachment != nullptr && attachment->IsVisible() && attachment->GetModel() != nullptr &&
            find(*attachment->GetModel()) != 0)
            return 1;
    return BothParts() ? findOwn() : 0;
}

int32_t CCharacterModel::BodyDummyWorldMatrix(int32_t id, Matrix44* out) const
{
    if (FindInParts([id, out](const CGameModel& model) { return model.GetDummyWorldMatrix(id, out); }))
        return 1;
    return CGameModel::GetDummyWorldMatrix(id, out);
}

int32_t CCharacterModel::GetDummyWorldMatrix(int32_t id, Matrix44* out) const
{
    return FindDummy([id, out](const CGameModel& model) { return model.GetDummyWorldMatrix(id, out); },
                     [this, id, out] { return CGameModel::GetDummyWorldMatrix(id, out); });
}

int32_t CCharacterModel::GetDummyWorldPosition(int32_t id, Vector4* out) const
{
    return FindDummy([id, out](const CGameModel& model) { return model.GetDummyWorldPosition(id, out); },
                     [this, id, out] { return CGameModel::GetDummyWorldPosition(id, out); });
}

void CCharacterModel::SetExpressionNow(int32_t id, uint8_t hold)
{
    // Id 0 is a request to go back to the default expression stored by SetExpression, together
    // with its hold flag.
    if (id == 0) {
        id = m_defaultId;
        hold = m_defaultHold;
    }
    if (id == m_currentId && hold == m_currentHold)
        return;
    // The blink timer restarts only if a row was applied. The id and hold are recorded even
    // without a table or a matching row, so ReapplyExpression can apply them later.
    if (ApplyExpression(id, true) != 0)
        ResetBlink();
    m_currentId = id;
    m_currentHold = hold;
}

// Clearing the current id first gets past the early return for an unchanged expression. This is
// needed when the table or the parts have changed under the same id.
void CCharacterModel::ReapplyExpression()
{
    int32_t id = m_currentId;
    uint8_t hold = m_currentHold;
    m_currentId = -1;
    m_currentHold = 0;
    SetExpressionNow(id, hold);
}

void CCharacterModel::SetExpression(int32_t id, uint8_t hold)
{
    m_defaultId = id;
    m_defaultHold = hold;
    SetExpressionNow(id, hold);
}

int32_t CCharacterModel::ApplyExpressionEyes(int32_t id) { return ApplyExpression(id, false); }

// Returns 0 and leaves the face alone when there is no table, the id is negative or the row is not
// found.
int32_t CCharacterModel::ApplyExpression(int32_t id, bool withMouth)
{
    if (m_expressions == nullptr || id < 0)
        return 0;
    const uint8_t* row = m_expressions->FindExpressionRow(id, kExpressionRowSize);
    if (row == nullptr)
        return 0;
    float rightU = RowFloat(row, 12), rightV = RowFloat(row, 16);
    // The second eye's fields run in the opposite order to the first's: reference at 28, V at 32,
    // U at 36, against U at 12, V at 16, reference at 20.
    float leftU = RowFloat(row, 36), leftV = RowFloat(row, 32);
    // A mirror reference at or left of the offset flips the eye.
    SetFaceUv(0, rightU, rightV, RowFloat(row, 20) <= rightU ? -1.0f : 1.0f, 1.0f);
    // With an offset of 0.5, a reference of 0.5 gives a U scale of -1 and a reference of 0.75
    // gives 1.
    SetFaceUv(1, leftU, leftV, RowFloat(row, 28) <= leftU ? -1.0f : 1.0f, 1.0f);
    if (withMouth)
        SetFaceUv(2, RowFloat(row, 44), RowFloat(row, 48), 1.0f, 1.0f);
    int16_t eyeA = RowS16(row, 6), eyeB = RowS16(row, 4);
    // Values 1 and 2 pick eye_set01 and eye_set02 through sources 0 and 1. Any other value keeps
    // the texture already attached.
    if (eyeA == 1 || eyeA == 2)
        AttachFaceTexture(0, eyeA - 1);
    if (eyeB == 1 || eyeB == 2)
        AttachFaceTexture(1, eyeB - 1);
    if (withMouth && RowS16(row, 8) == 11)
        AttachFaceTexture(2, 2);
    return 1;
}

// The first argument selects the place in the face and the second the image put there. A source
// that was not found at setup changes nothing, so the previous texture remains.
void CCharacterModel::AttachFaceTexture(int32_t texture, int32_t source)
{
    const ModelTextureSource& image = m_faceTextures[source];
    if (!image.IsValid())
        return;
    if (m_faceIndex[texture] >= 0)
        AttachTextureResource(m_faceIndex[texture], image);
    int32_t partIndex = m_partFaceIndex[texture];
    if (partIndex < 0)
        return;
    if (m_parts[0] != nullptr)
        m_parts[0]->AttachTextureResource(partIndex, image);
    if (WholeModelMode() && m_parts[1] != nullptr)
        m_parts[1]->AttachTextureResource(partIndex, image);
}

void CCharacterModel::SetFaceUv(int32_t channel, float offsetU, float offsetV, float scaleU, float scaleV)
{
    auto set = [&](CPartModel* part) {
        if (part != nullptr && part->GetFaceInstance() != nullptr)
            part->GetFaceInstance()->SetChannelUv(channel, offsetU, offsetV, scaleU, scaleV);
    };
    // The two whole models are both updated, so switching with SelectPart shows the same face. For
    // a head and body pair only part 0, the head, carries it.
    if (WholeModelMode()) {
        set(m_parts[0]);
        set(m_parts[1]);
    } else {
        set(m_parts[0]);
    }
    if (CFaceInstance* own = GetFaceInstance())
        own->SetChannelUv(channel, offsetU, offsetV, scaleU, scaleV);
}

void CCharacterModel::SetAttachmentEnabled(int32_t slot, uint8_t on)
{
    if (slot < 0 || slot >= kAttachmentSlots)
        return;
    // The flag is stored even for an empty slot, and AttachWeapon reads it when a weapon arrives
    // there.
    m_attachmentEnabled[slot] = on;
    if (m_attachments[slot] != nullptr)
        m_attachments[slot]->SetVisible(on);
}

void CCharacterModel::DisableAllAttachments()
{
    for (int32_t slot = 0; slot < kAttachmentSlots; ++slot) {
        m_attachmentEnabled[slot] = 0;
        if (m_attachments[slot] != nullptr)
            m_attachments[slot]->SetVisible(0);
    }
}

void CCharacterModel::SetAttachmentParam(int32_t a, int32_t b)
{
    for (CModelAttachment* attachment : m_attachments)
        if (attachment != nullptr)
            attachment->SetParam(a, b);
}

// Returns 1 only when the selection actually changes; choosing the part already selected gives 0.
int32_t CCharacterModel::SelectPart(int32_t index)
{
    if (!WholeModelMode() || (index != 0 && index != 1) || m_parts[index] == nullptr || m_selected == m_parts[index])
        return 0;
    m_selected = m_parts[index];
    return 1;
}

int32_t CCharacterModel::GetSelectedPart() const
{
    if (m_selected == nullptr)
        return -1;
    return m_selected == m_parts[0] ? 0 : 1;
}

// Copies the character's present layer mask and light set to a newly added model, since earlier
// calls to the setters could not reach it. Without an instance the light set is -1.
void CCharacterModel::ShareDrawState(CGameModel& model) const
{
    if (CModelInstance* instance = model.GetInstance()) {
        instance->SetRenderBucket(kAddedModelBucket);
        instance->SetDefaultRenderBucket(kAddedModelBucket);
    }
    model.SetLayerMask(GetLayerMask());
    model.SetLightSet(GetInstance() != nullptr ? GetInstance()->GetLightSet() : -1);
}

// Builds the new part completely before touching the slot, so a failed load leaves the old part in
// place. With the format "c%04d", id 12 looks up the resource "c0012".
int32_t CCharacterModel::LoadPart(int32_t index, const char* format, int32_t id, int32_t variant, CHeap* heap)
{
    const GameModelServices& services = GetGameModelServices();
    if ((index != 0 && index != 1) || format == nullptr || heap == nullptr || services.findModel == nullptr)
        return 0;
    char name[32];
    std::snprintf(name, sizeof name, format, id);
    CModelResource* resource = services.findModel(name);
    if (resource == nullptr)
        return 0;
    CPartModel* part = NewInHeap<CPartModel>(heap);
    if (part == nullptr)
        return 0;
    if (part->SetupFromResource(resource, heap) == 0 || !part->BuildBoneMap(*this, heap)) {
        DeleteInHeap(part);
        return 0;
    }
    // The part is handed the character's own bone pointers, which is why it must not outlive the
    // character.
    part->SetCharacterBones(GetBonePointers(), GetTableBoneCount());
    ShareDrawState(*part);
    if (variant >= 0)
        part->ReplaceTextureByName(name, name, variant);
    // A part loaded over another replaces it.
    DeleteInHeap(m_parts[index]);
    if (m_partResources[index] != nullptr)
        m_partResources[index]->ReleaseModelReference();
    resource->AddModelReference();
    m_partResources[index] = resource;
    m_parts[index] = part;
    return 1;
}

void CCharacterModel::FindPartFaceTextures()
{
    for (int32_t i = 0; i < kFaceTextureCount; ++i)
        m_partFaceIndex[i] = m_parts[0] != nullptr && m_parts[0]->GetModel() != nullptr
                                 ? m_parts[0]->GetModel()->FindTextureByBareName(kFaceTextureNames[i])
                                 : -1;
}

// Either both parts load or neither stays: a failure in the second also releases the first, along
// with parts that were there before the call.
int32_t CCharacterModel::LoadPartPair(const char* format0, int32_t id0, int32_t variant0, const char* format1,
                                      int32_t id1, int32_t variant1, CHeap* heap)
{
    int32_t loaded = LoadPart(0, format0, id0, variant0, heap);
    if (loaded != 0) {
        // The indices belong to the model in slot 0, so they are looked up again as soon as that
        // slot has changed.
        FindPartFaceTextures();
        loaded = LoadPart(1, format1, id1, variant1, heap);
    }
    if (loaded == 0)
        ReleaseParts();
    return loaded;
}

int32_t CCharacterModel::LoadHeadBody(int32_t headId, int32_t bodyId, int32_t headVariant, int32_t bodyVariant,
                                      CHeap* heap)
{
    if (headId < 0 || bodyId < 0 ||
        LoadPartPair("hp%04d", headId, headVariant, "bp%04d", bodyId, bodyVariant, heap) == 0)
        return 0;
    // No selection marks the pair as pieces of one body rather than two alternative models.
    m_selected = nullptr;
    return 1;
}

int32_t CCharacterModel::LoadWholeModels(int32_t id0, int32_t id1, CHeap* heap)
{
    if (LoadPartPair("c%04d", id0, -1, "c%04d", id1, -1, heap) == 0)
        return 0;
    m_selected = m_parts[0];
    return 1;
}

// The expression table and the attachments go as well as the parts, so the caller has to supply
// them again afterwards.
int32_t CCharacterModel::ReloadHeadBody(int32_t headId, int32_t bodyId, int32_t headVariant, int32_t bodyVariant,
                                        CHeap* heap)
{
    ReleaseExpressionTable();
    ReleaseAttachments();
    ReleaseParts();
    return LoadHeadBody(headId, bodyId, headVariant, bodyVariant, heap);
}

void CCharacterModel::ApplyPartVariants(int32_t headId, int32_t bodyId, int32_t headVariant, int32_t bodyVariant)
{
    char name[32];
    // A negative variant leaves that half's texture unchanged.
    if (bodyVariant >= 0) {
        std::snprintf(name, sizeof name, "bp%04d", bodyId);
        ReplaceTextureByName(name, name, bodyVariant);
    }
    if (headVariant >= 0) {
        std::snprintf(name, sizeof name, "hp%04d", headId);
        ReplaceTextureByName(name, name, headVariant);
    }
}

void CCharacterModel::ReleaseParts()
{
    // The selection points at one of the parts, so it is cleared before they are deleted.
    m_selected = nullptr;
    ReleaseSlots(m_parts, m_partResources);
    for (int32_t& index : m_partFaceIndex)
        index = -1;
}

void CCharacterModel::ReleaseAttachments() { ReleaseSlots(m_attachments, m_attachmentResources); }

void CCharacterModel::ReleaseExpressionTable()
{
    if (m_expressions != nullptr)
        m_expressions->ReleaseTableReference();
    m_expressions = nullptr;
}

int32_t CCharacterModel::AttachWeapon(int32_t weaponId, CHeap* heap, int32_t flag, int32_t slot)
{
    const GameModelServices& services = GetGameModelServices();
    if (slot < 0 || slot >= kAttachmentSlots || weaponId < 0 || heap == nullptr || services.findWeapon == nullptr)
        return 0;
    // An occupied slot stays as it is: overwriting it would lose what it holds.
    if (m_attachmentResources[slot] != nullptr || m_attachments[slot] != nullptr)
        return 0;
    char name[32];
    // Weapon 7 is looked up as "wp0007"; the same name is then passed to the attachment's own
    // Load.
    std::snprintf(name, sizeof name, "wp%04d", weaponId);
    CModelResource* resource = services.findWeapon(name);
    if (resource == nullptr)
        return 0;
    CModelAttachment* attachment = s_attachmentFactory != nullptr ? s_attachmentFactory(heap) : nullptr;
    if (attachment == nullptr || attachment->Load(name, heap) == 0) {
        DeleteInHeap(attachment);
        return 0;
    }
    resource->AddModelReference();
    m_attachmentResources[slot] = resource;
    if (CGameModel* model = attachment->GetModel())
        ShareDrawState(*model);
    // The dummy id is kept once for the character, not per slot, so the latest weapon decides
    // where all visible attachments sit.
    m_attachmentDummy = flag != 0 ? kAttachmentDummyFlagged : kAttachmentDummy;
    if (m_attachmentEnabled[slot] != 0)
        attachment->SetVisible(1);
    // The flag set by SetHoldFlag suppresses the effect only if it is on before the weapon is
    // attached, because this is where it is tested.
    if ((m_options & 1) == 0 && services.isJobTool != nullptr && services.isJobTool(weaponId))
        attachment->RequestEffect(kJobToolEffect, kJobToolEffectDummy);
    m_attachments[slot] = attachment;
    return 0;
}

// Null is ignored rather than clearing the table. The new reference is taken before the old one is
// dropped, so passing the current table again cannot release its last reference.
void CCharacterModel::SetExpressionTable(CExpressionTable* table)
{
    if (table == nullptr)
        return;
    table->AddTableReference();
    ReleaseExpressionTable();
    m_expressions = table;
}

int32_t CCharacterModel::SetFurPattern(int32_t coatId)
{
    if (coatId < 1)
        return 0;
    // The coat id is remembered even if the lookup below fails.
    m_furPattern = coatId;
    const GameModelServices& services = GetGameModelServices();
    uint8_t base = 0, variant = 0;
    if (services.findCoat == nullptr || !services.findCoat(coatId, &base, &variant))
        return 0;
    char replacement[32];
    // Base 7 gives "base_007", which replaces the "kenami" texture in the character's model and in
    // its parts. The result is 1 if at least one of them had it replaced.
    std::snprintf(replacement, sizeof replacement, "base_%03d", base);
    int32_t replaced = ReplaceTextureByName("kenami", replacement, variant);
    for (CPartModel* part : m_parts)
        if (part != nullptr && part->ReplaceTextureByName("kenami", replacement, variant) != 0)
            replaced = 1;
    return replaced;
}

// Takes an extra reference so the resources survive a release of the parts. A slot already saved
// is skipped, so repeated calls neither add references nor overwrite the first save.
void CCharacterModel::KeepPartResources()
{
    for (int32_t i = 0; i < 2; ++i) {
        if (m_partResources[i] == nullptr || m_savedPartResources[i] != nullptr)
            continue;
        m_partResources[i]->AddModelReference();
        m_savedPartResources[i] = m_partResources[i];
    }
}

void CCharacterModel::RestorePartResources()
{
    for (int32_t i = 0; i < 2; ++i) {
        if (m_savedPartResources[i] == nullptr)
            continue;
        if (m_partResources[i] != nullptr)
            m_partResources[i]->ReleaseModelReference();
        // The saved reference moves back with the pointer, so no new one is added. Only the
        // resource is restored; the part models are left as they are.
        m_partResources[i] = m_savedPartResources[i];
        m_savedPartResources[i] = nullptr;
    }
}

void CCharacterModel::SetHoldFlag(bool on) { m_options = on ? uint8_t(m_options | 1) : uint8_t(m_options & ~1); }

// Null outputs are skipped. The pointers are handed out without adding references, and the
// attachment is the one in slot 0.
void CCharacterModel::GetResources(CModelResource** head, CModelResource** body, CModelResource** model,
                                   CModelResource** attachment) const
{
    if (head != nullptr)
        *head = m_partResources[0];
    if (body != nullptr)
        *body = m_partResources[1];
    if (model != nullptr)
        *model = GetResource();
    if (attachment != nullptr)
        *attachment = m_attachmentResources[0];
}
