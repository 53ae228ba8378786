/*
 * Keeps one borrowed pointer that the setter replaces and the getter returns; nothing is deleted
 * here.
 */
#include "chr/manager/QuestGaugeCharacters.h"

namespace {

IQuestGaugeCharacters* s_characters = nullptr;

}  // namespace

void SetQuestGaugeCharacters(IQuestGaugeCharacters* characters) { s_characters = characters; }
IQuestGaugeCharacters* GetQuestGaugeCharacters() { return s_characters; }
