/*
 * Passes a load report on to the target's member function, if both are set.
 */
#include "resource/FileLoadDelegate.h"

#include "resource/FileDataResource.h"

void CFileLoadDelegate::OnLoaded(int32_t status, const CLoadSlot& slot)
{
    if (m_target != nullptr && m_member != nullptr)
        (m_target->*m_member)(status, m_userValue, &slot);
}
