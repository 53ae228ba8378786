#pragma once

#include "app/task/Sequence.h"

#include <cstdint>

class CLayoutDialog;

// The shape the shared-play overlays share: an open step that opens one
// layout and finds its list widget, and a main step that runs the screen's
// own work while its flag is up and finishes once it is down. A missing
// layout or widget leaves the pointer null; the screen still ends with its
// flag.
class CSharedPlayOverlay : public CSequence
{
public:
    static constexpr uint8_t kPriority = 127;

    void Update(float dt) override;
    bool IsFinished() override { return m_step >= 2; }
    void OnRemove() override;

    CLayoutDialog* GetLayout() const { return m_layout; }
    CLayoutDialog* GetWidget() const { return m_widget; }

protected:
    // widgetItem null: the layout dialog itself takes the pad.
    CSharedPlayOverlay(const char* setName, const char* layoutName, const char* widgetItem);

    virtual void OnOpen() {}
    // One frame while IsUp.
    virtual void Run(float dt) = 0;
    virtual bool IsUp() const = 0;
    void SetKeyHelp(int32_t messageId);

    CLayoutDialog* m_layout = nullptr;
    CLayoutDialog* m_widget = nullptr;

private:
    const char* m_setName;
    const char* m_layoutName;
    const char* m_widgetItem;
};
