#pragma once

#include <cstdint>

// A menu's 3D model view: which character it shows, its coat, its screen
// rectangle and whether it is drawn. Models are not drawn in menus yet: the
// view keeps what the screens set so that they can be driven and checked.
class CModelView
{
public:
    int32_t GetCharacterRow() const { return m_characterRow; }
    int32_t GetFurPattern() const { return m_furPattern; }
    void SetFurPattern(int32_t coatId) { m_furPattern = coatId; }
    // Screen fitting: the model is fitted into rect (x0, y0, x1, y1) while on.
    void SetScreenFit(bool on, const float* rect = nullptr);
    bool IsScreenFit() const { return m_screenFit != 0; }
    const float* GetScreenRect() const { return m_screenRect; }
    bool IsDrawn() const { return m_drawn != 0; }
    void SetDrawn(bool on) { m_drawn = on ? 1 : 0; }

private:
    friend class CMenuModelRegistry;
    int32_t m_characterRow = -1;
    int32_t m_furPattern = -1;
    float m_screenRect[4] = {};
    uint8_t m_screenFit = 0;
    uint8_t m_drawn = 1;
    uint8_t m_used = 0;
};

// The registry of menu model views (twelve) and their shared camera.
class CMenuModelRegistry
{
public:
    static constexpr int32_t kViewCount = 12;

    void Update(float /*dt*/) {}

    // A view of the Character.param row (name: the model binder it shows);
    // its handle, -1 when all twelve are in use.
    int32_t AddCharacter(int32_t characterRow, const char* name);
    // Removes the view; nothing for a handle that holds none.
    void Remove(int32_t handle);
    // Null for a handle that holds no view.
    CModelView* GetView(int32_t handle);
    int32_t CountViews() const;

    // The preview camera (near 0.08, far 100); CommitCamera applies it.
    void SetCamera(const float (&eye)[3], const float (&target)[3], const float (&up)[3], float fieldOfView);
    void CommitCamera() {}
    float GetFieldOfView() const { return m_fieldOfView; }

private:
    CModelView m_views[kViewCount];
    float m_eye[3] = {};
    float m_target[3] = {};
    float m_up[3] = {};
    float m_fieldOfView = 0;
};

// The UI system's registry (null before the menu systems exist).
CMenuModelRegistry* GetMenuModelRegistry();
