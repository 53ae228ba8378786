/*
 * Looks a text up in the global message bank on each call.
 */
#include "resource/ParamRowText.h"

#include "resource/MessageBank.h"

const char* GetParamRowText(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank == nullptr ? nullptr : bank->GetMessage(slot, id);
}
