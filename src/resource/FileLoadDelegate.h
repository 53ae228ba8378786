#pragma once

#include "fs/LoadCallback.h"

#include <cstdint>

class CFileDataResource;

// The loader's callback for a file-data read: passes the report on to a
// member of the target entry with a user value. Made in the system heap;
// the loader deletes it when the request ends.
class CFileLoadDelegate final : public CLoadCallback
{
public:
    using Member = void (CFileDataResource::*)(int32_t status, uint32_t userValue, const CLoadSlot* slot);

    CFileLoadDelegate(CFileDataResource* target, Member member, uint32_t userValue)
        : m_target(target), m_member(member), m_userValue(userValue)
    {
    }

    void OnLoaded(int32_t status, const CLoadSlot& slot) override;

private:
    CFileDataResource* m_target;
    Member m_member;
    uint32_t m_userValue;
};
