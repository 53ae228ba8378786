#pragma once

#include "gamedata/VillageTestFixture.h"

#include <string>

// A new game over small tables: FarmEstablishment rows 0..9 (row 0: material
// 1602 worth 4 use and 5 production units, cost 5; row 1: two materials,
// 1604 worth 1 use unit and 0 production units, 1603 worth 3 and 2; row 4:
// cost 1; rows 5..9 of six levels), the material and product items and
// TableVillCollectPoint row 1000. Row 0's result events are 111 (high), 222,
// 333 (low) and 444 (closed).
class FacilityFixture : public VillageTestFixture
{
protected:
    static constexpr int32_t kFarmKey = 66;
    static constexpr int32_t kDrawTableKey = 26;

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        std::string farm = "size 96\n";
        for (int32_t type = 0; type < 10; ++type) {
            farm += "row " + std::to_string(type) + "\nu8 0 1 2 3 4 5 6 6\n";
            if (type == 0)
                farm += "s16 16 1602 -1 -1 -1\ns16 24 30 0 0 0\nu8 32 4 0 0 0\nu8 36 5 0 0 0\nu8 40 5 100 50\n"
                        "s32 48 111 222 333 444\n";
            else if (type == 1)
                farm += "s16 16 1604 1603 -1 -1\ns16 24 10 10 0 0\nu8 32 1 3 0 0\nu8 36 0 2 0 0\nu8 40 5\n";
            else
                farm += "s16 16 -1 -1 -1 -1\nu8 40 1\n";
            if (type >= 5)
                farm += "u8 47 1\n";
            farm += "u8 65 " + std::to_string(type % 5) + "\n";
        }
        Attach(kFarmKey, farm);
        Attach(kItemKey, "size 140\nrow 1602\nu8 123 99\nrow 1603\nu8 123 99\nrow 1604\nu8 123 99\n"
                         "row 1700\nu8 123 99\nrow 1701\nu8 123 99\n");
        Attach(kDrawTableKey, "size 60\nrow 1000\ns16 0 1700\nu8 40 10\n");
        Boot();
    }

    void Attach(int32_t key, const std::string& source)
    {
        CParamWriter writer;
        std::string error;
        ASSERT_TRUE(BuildParamFromSource(source, "t", &writer, &error)) << error;
        m_params.Attach(key, writer);
    }

    CFacilityKind& Facility(int32_t type) { return *Village().GetFacility(type); }
    CVillageProgress& Progress() { return Village().GetProgress(); }
};
