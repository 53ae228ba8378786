// The state-machine image as the behaviour code reads it: load, then every
// record through its counts and every offset resolved and touched.
#include "resource/KeyedDataResource.h"

#include <cstddef>
#include <cstdint>

namespace {

volatile uint32_t g_sink;

void Touch(const CStmDataResource& stm, const uint8_t* record, uint32_t field)
{
    const uint8_t* target = stm.Resolve(record, field);
    if (target != nullptr && target < stm.GetData() + stm.GetSize())
        g_sink = g_sink + *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    CStmDataResource stm;
    if (!stm.Load(data, static_cast<uint32_t>(size), nullptr, false))
        return 0;
    for (int32_t s = 0; s < stm.GetStateCount(); ++s) {
        const uint8_t* state = stm.GetState(s);
        Touch(stm, state, 4);
        for (int32_t a = 0; a < stm.GetACount(s); ++a) {
            Touch(stm, stm.GetA(s, a), 8);
            Touch(stm, stm.GetA(s, a), 12);
            for (int32_t c = 0; c < stm.GetCCount(s, a); ++c) {
                Touch(stm, stm.GetC(s, a, c), 8);
                Touch(stm, stm.GetC(s, a, c), 12);
            }
        }
        for (int32_t b = 0; b < stm.GetBCount(s); ++b) {
            Touch(stm, stm.GetB(s, b), 4);
            for (int32_t d = 0; d < stm.GetDCount(s, b); ++d) {
                Touch(stm, stm.GetD(s, b, d), 8);
                Touch(stm, stm.GetD(s, b, d), 12);
            }
        }
    }
    return 0;
}
