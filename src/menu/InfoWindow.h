#pragma once

#include <cstdint>

// Stands in for the two-choice question window until the menu widgets are
// built: it draws nothing and keeps the question, the two choice lines (all
// of message slot 5) and its cursor. The caller hands it the window layer's
// newly pressed buttons: up and down move the cursor, decide answers the line
// under it, cancel answers the second.
class CInfoWindow
{
public:
    static constexpr int32_t kOpen = 0;
    static constexpr int32_t kFirstChoice = 3;
    static constexpr int32_t kSecondChoice = 4;

    void Open(int32_t question, int32_t firstChoice, int32_t secondChoice, int32_t cursor);
    // kOpen until answered, then kFirstChoice or kSecondChoice; kOpen while
    // closed.
    int32_t Update(uint32_t pressed);
    void Close() { m_open = 0; }

    bool IsOpen() const { return m_open != 0; }
    int32_t GetQuestion() const { return m_question; }
    int32_t GetCursor() const { return m_cursor; }

private:
    int32_t m_question = 0;
    int32_t m_choices[2] = {};
    int32_t m_cursor = 0;
    uint8_t m_open = 0;
};
