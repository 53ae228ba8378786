/*
 * Checks an image's size before reading the format word behind it.
 */
#include "chr/ActionFileView.h"

#include "foundation/util/LittleEndian.h"

bool CActionFileView::IsValid(const uint8_t* data, uint32_t size)
{
    return data != nullptr && size >= 8 && LoadLe32(data + 4) == kFormatWord;
}
