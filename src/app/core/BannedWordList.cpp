#include "app/core/BannedWordList.h"

#include "foundation/text/String.h"
#include "resource/MessageBank.h"

CBannedWordList::CBannedWordList()
{
    const CMessageBank* bank = GetMessageBank();
    if (bank == nullptr)
        return;
    const int32_t slot = CMessageBank::kForbiddenWordSlot;
    const int32_t count = bank->GetMessageCount(slot);
    for (int32_t i = 0; i < count; ++i) {
        const char* word = bank->GetNthMessage(slot, i, nullptr);
        if (word == nullptr)
            break;
        m_words.PushBack(word);
    }
}

bool CBannedWordList::IsNameAllowed(const char* name) const
{
    // The copy keeps 31 bytes: a word that ends past them is not found, even
    // when the cut splits a double-byte character.
    CString32 copy(name != nullptr ? name : "");
    for (uint32_t i = 0; i < m_words.Count(); ++i) {
        const char* word = m_words[i];
        if (word[0] == '\0' || copy.Find(word, 0) != -1)
            return false;
    }
    return true;
}
