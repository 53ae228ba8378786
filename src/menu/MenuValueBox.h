#pragma once

#include "layout/LayoutMenuDialog.h"

#include <cstdint>

// The number entry of the item screens ("Item_Number"): "number" shows the
// value, left and right step it by 1, up and down by 10, within a range
// that may wrap at its ends; the arrow on the side it moved to animates.
// Screens set the range and read the value and the decided flag.
class CMenuValueBox : public CLayoutMenuDialog
{
public:
    static constexpr int32_t kPadInput = 0x180;

    CMenuValueBox() : CLayoutMenuDialog(0) {}

    // Stores all four (the value is not clamped), clears decided, shows it.
    void SetRange(int32_t value, int32_t minimum, int32_t maximum, bool wrap);
    bool OnCommand(int32_t command, int32_t value, int32_t extra) override;
    void OnOpen() override;
    virtual void OnValueDecided(int32_t /*value*/) {}
    virtual void OnValueChanged(int32_t /*value*/, int32_t /*oldValue*/) {}
    void ShowValue();

    int32_t GetValue() const { return m_value; }
    int32_t GetMinimum() const { return m_minimum; }
    int32_t GetMaximum() const { return m_maximum; }
    bool IsDecided() const { return m_decided != 0; }
    void ClearDecided() { m_decided = 0; }

private:
    int32_t m_value = 0;
    int32_t m_minimum = -2147483647;
    int32_t m_maximum = 2147483647;
    uint8_t m_decided = 0;
    uint8_t m_wrap = 0;
    CLayoutDialog* m_arrowLeft = nullptr;
    CLayoutDialog* m_arrowRight = nullptr;
};
