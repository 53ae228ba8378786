#pragma once

#include "graphics/ModelEntrySource.h"

#include <cstdint>

class CPackReader;

// The entries of a binder as the model loaders read them: a pack reader,
// optionally behind an overlay source whose entries come first. Note the
// two lookups: Name(i) finds the reader's entry whose id is i (minus the
// overlay's count), while Size(i) and Data(i) take the entry at table index
// i; they agree for binders whose ids are 0..n-1.
class CBinderEntrySource : public CModelEntrySource
{
public:
    // reader must outlive the source; overlay may be null.
    explicit CBinderEntrySource(const CPackReader* reader, CBinderEntrySource* overlay = nullptr)
        : m_reader(reader), m_overlay(overlay)
    {
    }
    CBinderEntrySource(const CBinderEntrySource&) = delete;
    CBinderEntrySource& operator=(const CBinderEntrySource&) = delete;
    ~CBinderEntrySource() override = default;

    // The overlay's count plus the reader's entry count.
    int32_t Count() const override;
    // Null when there is no such entry or it has no name.
    const char* Name(int32_t i) const override;
    // -1 / null outside the entries or without data.
    virtual int32_t Size(int32_t i) const;
    virtual const uint8_t* Data(int32_t i) const;
    // The overlay's answer when above 0, else the size of the reader's entry
    // of that name (ASCII case folded); -1 when absent.
    int32_t FindSizeByName(const char* name) const override;
    // The overlay's answer when not null, else the reader's.
    const uint8_t* FindDataByName(const char* name) const override;
    // The overlay's answer when not null, else the data of the first reader
    // entry whose name contains name (case-sensitive), its size written to
    // *outSize when given; null when none.
    virtual const uint8_t* FindByName(const char* name, int32_t* outSize) const;
    // The overlay's own query; 0 without overlay.
    virtual int32_t Query() const;
    const CPackReader* GetReader() const { return m_reader; }

private:
    int32_t OverlayCount() const { return m_overlay != nullptr ? m_overlay->Count() : 0; }

    const CPackReader* m_reader;
    CBinderEntrySource* m_overlay;
};
