#pragma once

#include "menu/ScreenStandIn.h"

class CDivineData;

// Stands in for the fortune-telling screen (UI flag 61) until it is built: it
// keeps the data it was given and closes at once by clearing its flag in its
// first update.
class CFortuneTellingMenu : public CScreenStandIn
{
public:
    explicit CFortuneTellingMenu(CDivineData* data) : CScreenStandIn(61, true), m_data(data) {}
    CDivineData* GetData() const { return m_data; }

private:
    CDivineData* m_data;
};
