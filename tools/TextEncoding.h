#pragma once

#include <iconv.h>

#include <string>

// The text in another encoding (iconv names, "CP932" for the disc's
// Japanese); false when iconv has no such converter or cannot convert all of
// the text.
inline bool ConvertText(const char* to, const char* from, const std::string& in, std::string* out)
{
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return false;
    out->assign(in.size() * 4 + 8, '\0');
    char* inCursor = const_cast<char*>(in.data());
    char* outCursor = out->data();
    size_t inLeft = in.size(), outLeft = out->size();
    const bool ok = iconv(handle, &inCursor, &inLeft, &outCursor, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(handle);
    out->resize(out->size() - outLeft);
    return ok;
}
