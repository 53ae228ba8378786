#pragma once

#include "menu/ScreenStandIn.h"

class CDivinationData;

// Stands in for the fortune-telling screen (UI flag 61) until it is built: it
// keeps the data it was given and closes at once by clearing its flag in its
// first update.
class CFortuneTellingMenu : public CScreenStandIn
{
public:
    explicit CFortuneTellingMenu(CDivinationData* data) : CScreenStandIn(61, true), m_data(data) {}
    CDivinationData* GetData() const { return m_data; }

private:
    CDivinationData* m_data;
};
