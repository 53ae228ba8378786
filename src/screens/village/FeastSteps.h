#pragma once

#include "menu/InfoWindow.h"
#include "resource/CharacterRow.h"

#include <cstdint>

class CLayoutDialog;

// The pieces the evening feast and the feast spa screens share.
namespace feast {

// A message's text; "" without the bank or the message.
const char* Message(int32_t slot, int32_t id);

// The money in the item storage; 0 without game data.
int32_t Money();

// Opens the layout in the village set and shows the help's texts on its
// key help.
void OpenLayout(const char* layoutName, int32_t help);

// The bottom panel: the title, the price text and the money, all their
// texts in the colour.
void FillPricePanel(CLayoutDialog* panel, int32_t titleSlot, int32_t title, const char* price, int32_t colour);

// The names of the cast's characters, skipping empty places (-1) and ids
// without a row, up to max of them; returns how many.
template <class Cast>
int32_t CollectCastNames(const Cast& cast, const char** names, int32_t max)
{
    int32_t count = 0;
    for (int32_t i = 0; i < cast.GetCastCount() && count < max; ++i) {
        const int32_t id = cast.GetCastId(i);
        if (id == -1)
            continue;
        const CCharacterRow row(static_cast<uint32_t>(id));
        const char* name = row.IsValid() ? row.GetName() : nullptr;
        if (name != nullptr)
            names[count++] = name;
    }
    return count;
}

// True once a notice is answered either way; it is then closed with the
// cancel sound.
bool NoticeAnswered(CInfoWindow& info);

// Closes the window and the layout and lowers the screen's UI flag.
void Close(CInfoWindow& info, const char* layoutName, int32_t flag);

}  // namespace feast
