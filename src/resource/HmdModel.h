#pragma once

#include "foundation/memory/HeapBuffer.h"
#include "foundation/text/String.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CHmdModel;
class CHmdModelData;

// The attribute of a material name: the first two characters of its base
// name (no directory, no extension) read as a decimal number, when that is
// 0..99 and the base name has two characters or more; 9 otherwise.
int32_t MaterialAttributeFromName(const char* name);

// Little-endian reads of an image range the reader has checked.
float HmdLoadFloat(const uint8_t* p);
Vector4 HmdLoadVector(const uint8_t* p);

// One part of a hit model: its record and the root of its box tree. A part
// without a tree has a shared all-zero root (no faces, no links, zero box).
class CHmdPart
{
public:
    CHmdPart();
    CHmdPart(const uint8_t* record, const uint8_t* root);
    virtual ~CHmdPart() = default;

    virtual int16_t GetPartId() const;
    virtual int16_t GetValueA() const;
    virtual int16_t GetValueB() const;
    virtual int16_t GetValueC() const;
    virtual Vector4 GetPosition() const;
    virtual Vector4 GetVectorB() const;
    virtual Vector4 GetVectorC() const;
    virtual Vector4 GetCentre() const;
    virtual float GetRadius() const;
    virtual Vector4 GetMin() const;
    virtual Vector4 GetMax() const;
    virtual Vector4 GetRootCentre() const;

    const uint8_t* GetRecord() const { return m_record; }
    const uint8_t* GetRoot() const { return m_root; }

private:
    const uint8_t* m_record;
    const uint8_t* m_root;
};

// A loaded hit model: parts whose box trees hold triangles. The image is
// checked whole at load (every table, node, face, vertex and normal inside
// it, trees free of cycles), so the collision walk reads it unchecked. The
// image is never written: material attributes and flags are kept beside it.
class CHmdModel
{
public:
    CHmdModel();
    CHmdModel(const CHmdModel&) = delete;
    CHmdModel& operator=(const CHmdModel&) = delete;
    virtual ~CHmdModel();

    // A per-instance model data on the game-resource heap; null when the
    // heap has no room or the model is empty.
    virtual CHmdModelData* CreateModelData();
    virtual int32_t GetPartCount() const { return m_partCount; }
    // The shared empty part outside 0 .. count - 1.
    virtual const CHmdPart* GetPart(int32_t index) const;

    // Releases, names the model after fileName without its directory (at most
    // 15 characters), copies the image into the game-resource heap when copy
    // is set (else it must outlive the model) and parses it. False, with one
    // diagnostic line, for a null or malformed image; the model is empty then.
    bool Load(const void* image, uint32_t size, const char* fileName, bool copy);
    bool Parse(const uint8_t* image, uint32_t size);
    void Release();

    const char* GetName() const { return m_name.Data(); }
    bool IsEmpty() const { return m_parts == nullptr; }
    int32_t GetMaterialCount() const { return m_materialCount; }
    int8_t GetMaterialAttribute(int32_t index) const { return static_cast<int8_t>(m_materials[index * 2]); }
    uint8_t GetMaterialFlags(int32_t index) const { return m_materials[index * 2 + 1]; }

    // Tree access for the collision walk; null for no link.
    const uint8_t* GetChild(const uint8_t* node) const;
    const uint8_t* GetSibling(const uint8_t* node) const;
    // Vertex and normal entries of a part (indices checked at load).
    Vector4 GetVertex(const CHmdPart& part, uint32_t index) const;
    Vector4 GetNormal(const CHmdPart& part, uint32_t index) const;

private:
    bool Fail(const char* what, int32_t index);
    bool CheckMaterials();
    bool CheckParts();
    bool CheckTree(uint32_t partIndex, uint32_t rootOffset);
    bool CheckNode(uint32_t partIndex, uint32_t nodeOffset, uint32_t depth, uint32_t* path, uint32_t pathLength,
                   uint32_t* visits);
    bool CheckFaces(uint32_t partIndex, uint32_t nodeOffset);

    CHmdPart* m_parts = nullptr;
    CGameResourceHeapBuffer m_fileCopy;
    const uint8_t* m_image;
    uint32_t m_imageSize = 0;
    int32_t m_partCount = 0;
    int32_t m_materialCount = 0;
    // Attribute and flags byte per material.
    uint8_t* m_materials = nullptr;
    char m_nameStorage[16] = {};
    CString m_name{m_nameStorage, 16};
};

// The reference through which the collision code reads one part.
class CHitPartRef
{
public:
    virtual ~CHitPartRef() = default;
    virtual Vector4 GetCentre() const { return Vector4{0, 0, 0, 1}; }
    virtual float GetRadius() const { return 0.0f; }
    virtual Vector4 GetMin() const { return Vector4{0, 0, 0, 1}; }
    virtual Vector4 GetMax() const { return Vector4{0, 0, 0, 1}; }
    virtual Vector4 GetRootCentre() const { return Vector4{0, 0, 0, 1}; }
    virtual bool IsEnabled() const = 0;
};

class CHmdPartRef final : public CHitPartRef
{
public:
    explicit CHmdPartRef(const CHmdPart* part) : m_part(part) {}
    Vector4 GetCentre() const override { return m_part->GetCentre(); }
    float GetRadius() const override { return m_part->GetRadius(); }
    Vector4 GetMin() const override { return m_part->GetMin(); }
    Vector4 GetMax() const override { return m_part->GetMax(); }
    Vector4 GetRootCentre() const override { return m_part->GetRootCentre(); }
    bool IsEnabled() const override { return true; }
    const CHmdPart* GetPart() const { return m_part; }

private:
    const CHmdPart* m_part;
};

// A placed instance's view of a model, with the box and sphere of all parts.
class CHitModelData
{
public:
    virtual ~CHitModelData() = default;
    Vector4 GetScale() const { return scale; }
    virtual int32_t GetPartCount() const { return 0; }
    virtual const CHitPartRef* GetPartRef(int32_t) const { return nullptr; }
    virtual const CHitPartRef* GetBoundsPartRef(int32_t) const { return nullptr; }
    // Copies the name into out (capacity counts the terminator).
    virtual void GetName(char* out, int32_t capacity) const;
    // The model behind the data; null for data of no hit model.
    virtual const CHmdModel* GetHmdModel() const { return nullptr; }

    Vector4 scale{1, 1, 1, 1};
    Vector4 sphereCentre{0, 0, 0, 1};
    float sphereRadius = 0;
    Vector4 boxMin{0, 0, 0, 1};
    Vector4 boxMax{0, 0, 0, 1};
    Vector4 boxCentre{0, 0, 0, 1};
    int32_t reserved = 0;

protected:
    void ComputeBox();
    void ComputeSphere();
};

class CHmdModelData final : public CHitModelData
{
public:
    CHmdModelData() = default;
    CHmdModelData(const CHmdModelData&) = delete;
    CHmdModelData& operator=(const CHmdModelData&) = delete;
    ~CHmdModelData() override;

    // False for a null or empty model, or when the heap has no room for the
    // references.
    bool Init(const CHmdModel* model);

    int32_t GetPartCount() const override { return m_count; }
    const CHitPartRef* GetPartRef(int32_t index) const override;
    const CHitPartRef* GetBoundsPartRef(int32_t index) const override { return GetPartRef(index); }
    void GetName(char* out, int32_t capacity) const override;
    const CHmdModel* GetHmdModel() const override { return m_model; }
    void Notify() {}

private:
    void DropRefs();

    const CHmdModel* m_model = nullptr;
    CHmdPartRef* m_refs = nullptr;
    int32_t m_count = 0;
};
