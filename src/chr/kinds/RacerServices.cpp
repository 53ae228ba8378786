/*
 * Holds one borrowed pointer to the installed race services, with a constant default object as the
 * fallback.
 */
#include "chr/kinds/RacerServices.h"

namespace {

const CRacerServices s_defaultServices;
const CRacerServices* s_services = nullptr;

}  // namespace

const CRacerServices& GetRacerServices() { return s_services != nullptr ? *s_services : s_defaultServices; }

void SetRacerServices(const CRacerServices* services) { s_services = services; }
