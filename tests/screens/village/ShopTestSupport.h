#pragma once

#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuTestSupport.h"
#include "sound/SePlayer.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace shoptest {

using menutest::TestPad;

inline std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the village events the screens trigger.
class RecordingTalkWorld : public CTalkWorld
{
public:
    void TriggerVillageEvent(int32_t eventId) override { events.push_back(eventId); }
    std::vector<int32_t> events;
};

inline const char* TextOf(CLayoutControl* control)
{
    return control != nullptr && control->GetShape() != nullptr ? control->GetShape()->GetDisplayText() : nullptr;
}

// The menu text colour index of the control (0 dark, 1 white, 2 grey), -1
// for another colour.
inline int32_t ColourOf(CLayoutControl* control)
{
    if (control == nullptr || control->GetShape() == nullptr)
        return -1;
    uint32_t colour = 0;
    control->GetShape()->GetColor(&colour);
    for (int32_t i = 0; i < 3; ++i)
        if (colour == kMenuTextColors[i])
            return i;
    return -1;
}

// The sample disc's "Village" set, the common texts, a new game and a
// recording event world. Item rows (AddItem) and slot 0 texts (m_texts0)
// are added before Boot.
class ShopTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        RegisterLayout("System", "System.drb", 0, ReadSource("System.drb.txt"));
        RegisterLayout("Village", "Village.drb", 1, VillageSource());
        m_params.Create();
        SetTalkWorld(&m_world);
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
    }
    void TearDown() override
    {
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        if (m_booted) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        SetTalkWorld(nullptr);
        menupad::SetRepeatReader(nullptr);
        menutest::MenuTest::TearDown();
    }
    // The "Village" set's source; a test may leave parts of it out.
    virtual std::string VillageSource() { return ReadSource("Village.drb.txt"); }
    // ItemParam rows: name message id (slot 4) = id, stacks of 99.
    void AddItem(uint32_t id) { m_items.AddRow(id, CParamRowBuilder(140).S32(0, int32_t(id)).U8(123, 99).Bytes()); }
    void Boot()
    {
        LoadMessages(0, m_texts0);
        m_params.Attach(7, m_items);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        m_booted = true;
    }
    static CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
    static void Give(int32_t item, uint32_t n)
    {
        ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(item), n, kItemPoolBox, false)) << item;
    }
    static uint32_t Held(int32_t item) { return ItemStorageCount(Storage(), CItemId(item), kItemPoolBox); }
    template <typename Menu>
    Menu* Open(int32_t flag)
    {
        UiFlagSet(flag, 1);
        auto* menu = NewInHeap<Menu>(kHeapGameResource);
        m_menu = menu;
        m_menu->Update(kDt);
        return menu;
    }
    // One frame of the screen with the button pressed (and repeating), the
    // sounds it played kept.
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        const int32_t before = GetSePlayCount();
        m_menu->Update(kDt);
        if (GetSePlayCount() != before)
            sounds.insert(GetLastSeId());
        lastSound = GetSePlayCount() != before ? GetLastSeId() : -1;
        TestPad::Get().Release();
        g_uiSystem->Update(kDt);
    }
    static CLayoutDialog* Find(const char* layout, std::initializer_list<const char*> path)
    {
        CLayoutDialog* dialog = g_menuManager->FindLayout(layout);
        for (const char* name : path)
            dialog = DialogFindSubDialog(dialog, name);
        return dialog;
    }

    static constexpr float kDt = 1.0f / 30;
    GameDataTestParams m_params;
    CParamWriter m_items;
    // Message slot 0, loaded by Boot.
    std::vector<fmg::Message> m_texts0{{5110, "--"}, {5111, "----"}};
    RecordingTalkWorld m_world;
    CSequence* m_menu = nullptr;
    bool m_booted = false;
    std::set<int32_t> sounds;
    int32_t lastSound = -1;
};

}  // namespace shoptest
