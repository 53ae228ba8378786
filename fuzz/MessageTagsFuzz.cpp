// Message texts as the screens show them: the input is one text, expanded
// into a short and a long string, with no game and then with a game whose
// every value and text exists, over each kind of context.
#include "resource/MessageTagSources.h"
#include "resource/MessageTags.h"

#include <string>

namespace {

// Every value is its argument plus one and every text exists, so each kind
// walks as far as its own tables let it.
class EverythingSources : public CMessageTagSources
{
public:
    bool GetValue(MessageTagValue, int32_t argument, int32_t& out) const override
    {
        out = static_cast<int32_t>(static_cast<uint32_t>(argument) + 1u);
        return true;
    }
    const char* GetText(MessageTagText, int32_t) const override { return "name"; }
};

volatile int32_t g_sink;

void ExpandInto(const char* text, int32_t context)
{
    CString16 small;
    ExpandMessageTags(small, text, context);
    CString1024 large;
    ExpandMessageTags(large, text, context);
    g_sink = small.Length() + large.Length();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const EverythingSources everything;
    for (const CMessageTagSources* sources :
         {static_cast<const CMessageTagSources*>(nullptr), static_cast<const CMessageTagSources*>(&everything)}) {
        SetMessageTagSources(sources);
        for (int32_t context : {-1, 3, 8101})
            ExpandInto(text.c_str(), context);
    }
    SetMessageTagSources(nullptr);
    CString64 keyword;
    int32_t number = -1;
    ParseMessageTag(text.c_str(), keyword, number);
    g_sink = FindMessageTagKind(keyword.Data()) ^ number;
    return 0;
}
