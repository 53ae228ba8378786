#pragma once

#include "event/EventServices.h"

// The event services as the running game answers them: the choice cats are
// the current village's applicants, a character's motion is its actor's, and
// the imported arrivals are the village news presenter's second queue, the
// camera points are the map area's camera regions, the products to report
// and the featured cat are the current village's.
// Installed at start-up.
class CGameEventServices final : public CEventServices
{
public:
    int32_t GetChoiceCatId(int32_t index) const override;
    bool IsCharacterMotionFinished(int32_t characterId) const override;
    bool HasNewsPresenter() const override;
    uint32_t GetImportedArrivalCount() const override;
    void SetMapAreaEntry(int32_t entry) const override;
    void SetCameraPointEntered(int32_t key, bool entered) const override;
    void PlayCameraPoint(int32_t key) const override;
    int32_t GetNoticeQueueState() const override;
    // One of the producing facilities, types 5 to 9, made items today.
    bool HasProductsToReport() const override;
    // The cat the roster's ranking criterion 15 answers: the current
    // village's featured cat.
    int32_t GetFeaturedCatId() const override;
};

// The game's instance (static storage).
CGameEventServices& GetGameEventServices();
