#pragma once

#include "graphics/GameModel.h"
#include "graphics/ModelEntrySource.h"

#include <cstdint>

class CExpressionTable;
class CFaceInstance;
class CModelAttachment;
class CPartModel;

// The game model of every character: its own model carries the skeleton
// the motion drives; on it sit a head and a body part (or two whole
// alternative models, one drawn), up to eight attachments at a dummy, a
// face whose eyes and mouth follow an expression table and blink on their
// own, and a fur pattern from a coat row.
class CCharacterModel : public CGameModel
{
public:
    static constexpr int32_t kAttachmentSlots = 8;
    // The expression shown while the eyes blink, and for how long.
    static constexpr int32_t kBlinkExpression = 340;
    static constexpr float kBlinkSeconds = 0.1f;
    // Size of an expression row as read here.
    static constexpr uint32_t kExpressionRowSize = 52;
    // Face textures: eyes A and B, mouth.
    static constexpr int32_t kFaceTextureCount = 3;

    // Blink countdown drawn from the shared generator.
    CCharacterModel();
    // Gives back the expression table, every attachment and its resource,
    // both parts with their resources and saved resources, the face textures,
    // then the game model.
    ~CCharacterModel() override;

    // The game model's set-up, then the face textures' indices among the
    // model's textures and a reference on each cached face texture.
    int32_t SetupFromModel(CFlverModel* model, CHeap* heap) override;
    void Update(float dt) override;
    // Whole-model mode: the selected part; head/body mode: one frustum test
    // for both parts; without parts the own model. Attachments draw after a
    // draw. 1 when something was queued.
    int32_t Draw(float depthBias) override;
    int32_t Submit(float depthBias) override;
    void Render() override;
    void SetLayerMask(int32_t mask) override;
    void SetLightSet(int32_t index) override;
    void SetLight(int32_t index, CGenericLight* light) override;
    // Asked of the selected part (or head, then body; or the own model), then
    // every visible attachment's model, then, with both parts, the own model.
    int32_t GetDummyWorldMatrix(int32_t id, Matrix44* out) const override;
    int32_t GetDummyWorldPosition(int32_t id, Vector4* out) const override;
    // Id 0 is the default pair; the same pair again changes nothing. The
    // pair is remembered even when the table has no such row.
    void SetExpressionNow(int32_t id, uint8_t hold) override;
    void ReapplyExpression() override;
    void SetAttachmentEnabled(int32_t slot, uint8_t on) override;
    void DisableAllAttachments() override;
    void SetAttachmentParam(int32_t a, int32_t b) override;
    // Whole-model mode only: selects present part 0 or 1 (not selected
    // already); 1 when it did.
    int32_t SelectPart(int32_t index) override;
    // 0 or 1; −1 in head/body mode.
    int32_t GetSelectedPart() const override;
    void SetDiffuseColour(uint32_t colour) override;
    void SetAmbientColour(uint32_t colour) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCulling(bool on) override;
    // A face instance bound to the own model's "R_eye", "L_eye", "mouth".
    CModelInstance* CreateInstance(CHeap* heap, int32_t boneCount) override;
    // The expression's eyes only (the mouth is left alone).
    virtual int32_t ApplyExpressionEyes(int32_t id);

    // Loads part index (0 or 1) from the FLVER cache's model named by format
    // and id (nothing is read here); with variant ≥ 0 its own texture is
    // replaced by that variant. 0 when not cached or the heap is full.
    int32_t LoadPart(int32_t index, const char* format, int32_t id, int32_t variant, CHeap* heap);
    // Head "hp%04d" and body "bp%04d"; 1 only when both loaded, else both
    // are released.
    int32_t LoadHeadBody(int32_t headId, int32_t bodyId, int32_t headVariant, int32_t bodyVariant, CHeap* heap);
    // Two whole models "c%04d"; part 0 is selected. 1 only when both loaded.
    int32_t LoadWholeModels(int32_t id0, int32_t id1, CHeap* heap);
    // Releases the expression table, the attachments and the parts, then
    // LoadHeadBody.
    int32_t ReloadHeadBody(int32_t headId, int32_t bodyId, int32_t headVariant, int32_t bodyVariant, CHeap* heap);
    void ApplyPartVariants(int32_t headId, int32_t bodyId, int32_t headVariant, int32_t bodyVariant);
    // Attaches the cached weapon "wp%04d" in slot 0..7 at dummy 22 (23 with
    // the flag). An occupied slot is kept as it is. Always 0.
    int32_t AttachWeapon(int32_t weaponId, CHeap* heap, int32_t flag, int32_t slot);
    // The default pair, then SetExpressionNow with it.
    void SetExpression(int32_t id, uint8_t hold);
    // Null ignored; the previous table is given back, the new one kept.
    void SetExpressionTable(CExpressionTable* table);
    // The coat row's "base_%03d" variant for "kenami" on the own model and
    // both parts; 1 when any was replaced. 0 for ids below 1 (nothing kept);
    // others are kept as the fur pattern whether or not the row exists.
    int32_t SetFurPattern(int32_t coatId);
    // Whole-model mode: both parts; head/body mode: the head; then the own
    // face instance.
    void SetFaceUv(int32_t channel, float offsetU, float offsetV, float scaleU, float scaleV);
    void KeepPartResources();
    void RestorePartResources();
    void SetHoldFlag(bool on);
    bool GetHoldFlag() const { return (m_options & 1) != 0; }
    void ResetBlink();
    // 1 + 2 × a unit random float of the shared generator.
    static float RandomBlinkDelay();
    void GetResources(CModelResource** head, CModelResource** body, CModelResource** model,
                      CModelResource** attachment) const;

    CPartModel* GetPart(int32_t index) const { return index == 0 || index == 1 ? m_parts[index] : nullptr; }
    CModelAttachment* GetAttachment(int32_t slot) const;
    uint8_t GetAttachmentDummy() const { return m_attachmentDummy; }
    CFaceInstance* GetFaceInstance() const;
    int32_t GetCurrentExpression() const { return m_currentId; }
    uint8_t GetCurrentHold() const { return m_currentHold; }
    int32_t GetFurPattern() const { return m_furPattern; }
    float GetBlinkCountdown() const { return m_blinkCountdown; }
    float GetBlinkPhase() const { return m_blinkPhase; }
    // The face texture's index in the own model or part 0; −1 when absent.
    int32_t GetFaceTextureIndex(int32_t texture) const;
    int32_t GetPartFaceTextureIndex(int32_t texture) const;

private:
    bool WholeModelMode() const { return m_selected != nullptr; }
    bool BothParts() const { return m_parts[0] != nullptr && m_parts[1] != nullptr; }
    int32_t ApplyExpression(int32_t id, bool withMouth);
    // Asks the selected whole model, or else each part, until find(model)
    // answers non-zero; false when none does.
    template <typename Find>
    bool FindInParts(Find find) const;
    // The dummy queries' order: the parts (FindInParts); the own model
    // (findOwn) when there are none; the visible attachments' models; the
    // own model last when both parts are set. 1 when one answered.
    template <typename Find, typename FindOwn>
    int32_t FindDummy(Find find, FindOwn findOwn) const;
    // The dummy queries' order without the attachments; the own model last
    // in every mode.
    int32_t BodyDummyWorldMatrix(int32_t id, Matrix44* out) const;
    // Draws model with the character: in the parts' bucket, on its layers
    // and with its light set.
    void ShareDrawState(CGameModel& model) const;
    // Loads part 0 (and its face textures), then part 1; both go when
    // either fails (0).
    int32_t LoadPartPair(const char* format0, int32_t id0, int32_t variant0, const char* format1, int32_t id1,
                         int32_t variant1, CHeap* heap);
    void UpdateBlink(float dt);
    void AttachFaceTexture(int32_t texture, int32_t source);
    void ReleaseParts();
    void ReleaseAttachments();
    void ReleaseExpressionTable();
    void FindPartFaceTextures();
    // Calls f on every present part, then every present attachment's model.
    template <typename F>
    void ForEachPartAndAttachment(F f);

    CExpressionTable* m_expressions = nullptr;
    CModelResource* m_partResources[2] = {};
    CModelResource* m_savedPartResources[2] = {};
    CPartModel* m_parts[2] = {};
    CPartModel* m_selected = nullptr;
    CModelResource* m_attachmentResources[kAttachmentSlots] = {};
    CModelAttachment* m_attachments[kAttachmentSlots] = {};
    uint8_t m_attachmentEnabled[kAttachmentSlots] = {};
    uint8_t m_attachmentDummy = 255;
    uint8_t m_options = 0;
    int32_t m_currentId = -1;
    uint8_t m_currentHold = 0;
    float m_blinkCountdown = 0;
    float m_blinkPhase = -1.0f;
    int32_t m_defaultId = 0;
    uint8_t m_defaultHold = 0;
    int32_t m_furPattern = -1;
    ModelTextureSource m_faceTextures[kFaceTextureCount];
    int32_t m_faceIndex[kFaceTextureCount] = {-1, -1, -1};
    int32_t m_partFaceIndex[kFaceTextureCount] = {-1, -1, -1};
};
