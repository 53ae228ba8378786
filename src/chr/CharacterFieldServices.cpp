/*
 * Keeps one pointer, not owned, to the installed services and falls back to a static base object,
 * so callers get a usable reference.
 */
#include "chr/CharacterFieldServices.h"

namespace {

const CCharacterFieldServices s_baseServices;
const CCharacterFieldServices* s_services = nullptr;

}  // namespace

const CCharacterFieldServices& GetCharacterFieldServices()
{
    return s_services != nullptr ? *s_services : s_baseServices;
}

void SetCharacterFieldServices(const CCharacterFieldServices* services) { s_services = services; }
