/*
 * Keeps one current services object; the pointer is never null, since installing null restores the
 * static base.
 */
#include "chr/manager/CharacterEventServices.h"

namespace {

CCharacterEventServices s_base;
CCharacterEventServices* s_services = &s_base;

}  // namespace

CCharacterEventServices& GetCharacterEventServices() { return *s_services; }
void SetCharacterEventServices(CCharacterEventServices* services)
{
    s_services = services != nullptr ? services : &s_base;
}
