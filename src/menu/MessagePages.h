#pragma once

#include "menu/InfoWindow.h"
#include "menu/MenuPageFlow.h"

#include <cstdint>

// A page that asks a two-answer question in the message box and turns the
// answer into a page choice, so that the flow's table decides what it does:
// the first answer is Select(1), the second Select(0), cancel is Back. Texts
// are dialog messages (slot 5), set by the flow's page factory.
class CQuestionPage : public CMenuPage
{
public:
    explicit CQuestionPage(CMenuPageFlow* flow) : CMenuPage(flow) {}
    ~CQuestionPage() override;
    void Update(float dt) override;

    int32_t questionId = 6020;
    int32_t firstAnswerId = 100;
    int32_t secondAnswerId = 101;
    // -1: the cursor starts on the second answer.
    int32_t initialAnswer = -1;

    const CInfoWindow& GetWindow() const { return m_window; }

private:
    CInfoWindow m_window;
    uint8_t m_opened = 0;
};

// A page that shows one dialog message and goes back once it is acknowledged
// (decide or cancel).
class CMessagePage : public CMenuPage
{
public:
    explicit CMessagePage(CMenuPageFlow* flow) : CMenuPage(flow) {}
    ~CMessagePage() override;
    void Update(float dt) override;

    int32_t textId = 6020;

    const CInfoWindow& GetWindow() const { return m_window; }

private:
    CInfoWindow m_window;
    uint8_t m_opened = 0;
};
