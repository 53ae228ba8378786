/*
 * Answers value lookups for message tags from the live UI, field and talk objects, and hands any
 * other tag to the game data's base class. The single constant instance doubles as the identity
 * checked on removal.
 */
#include "app/GameTagSources.h"

#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkSelector.h"
#include "gamedata/GameData.h"
#include "menu/UiSystem.h"

namespace {

const CGameTagSources g_gameSources;

}  // namespace

bool CGameTagSources::GetValue(MessageTagValue value, int32_t argument, int32_t& out) const
{
    switch (value) {
    case MessageTagValue::UiValue:
        if (g_uiSystem == nullptr)
            return false;
        out = UiValueGet(argument);
        return true;
    case MessageTagValue::InteractionTargetId:
        if (g_fieldInteraction == nullptr)
            return false;
        out = g_fieldInteraction->GetFocusId();
        return true;
    case MessageTagValue::TalkTargetId:
        if (g_talkManager == nullptr)
            return false;
        // The partner id goes through 16 bits and is sign-extended, so 0xFFFF comes out as -1.
        out = static_cast<int16_t>(g_talkManager->GetPartnerId());
        return true;
    case MessageTagValue::AlbumIndex:
        if (GetGameData() == nullptr)
            return false;
        out = GetTalkTopicCardIndex();
        return true;
    default:
        return CGameDataTagSources::GetValue(value, argument, out);
    }
}

void InstallGameTagSources() { SetMessageTagSources(&g_gameSources); }

void UninstallGameTagSources()
{
    // Sources that someone else installed in the meantime stay in place.
    if (&GetMessageTagSources() == &g_gameSources)
        SetMessageTagSources(nullptr);
}
