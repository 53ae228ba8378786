/*
 * Keeps one installed services pointer, and answers from a constant base object while it is null.
 */
#include "sfx/SfxServices.h"

namespace {

const CSfxServices s_base;
const CSfxServices* s_services = nullptr;

}  // namespace

const CSfxServices& GetSfxServices() { return s_services != nullptr ? *s_services : s_base; }

void SetSfxServices(const CSfxServices* services) { s_services = services; }
