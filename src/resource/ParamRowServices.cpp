/*
 * Holds one global pointer to the installed services and answers from a constant base object while
 * it is null.
 */
#include "resource/ParamRowServices.h"

namespace {

const CParamRowServices s_defaultServices;
const CParamRowServices* s_services = nullptr;

}  // namespace

const CParamRowServices& GetParamRowServices() { return s_services != nullptr ? *s_services : s_defaultServices; }

void SetParamRowServices(const CParamRowServices* services) { s_services = services; }
