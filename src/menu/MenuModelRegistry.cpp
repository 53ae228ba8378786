#include "menu/MenuModelRegistry.h"

#include "menu/UiSystem.h"

void CModelView::SetScreenFit(bool on, const float* rect)
{
    m_screenFit = on ? 1 : 0;
    if (rect != nullptr)
        for (int32_t i = 0; i < 4; ++i)
            m_screenRect[i] = rect[i];
}

int32_t CMenuModelRegistry::AddCharacter(int32_t characterRow, const char*)
{
    for (int32_t handle = 0; handle < kViewCount; ++handle) {
        if (m_views[handle].m_used != 0)
            continue;
        m_views[handle] = CModelView{};
        m_views[handle].m_used = 1;
        m_views[handle].m_characterRow = characterRow;
        return handle;
    }
    return -1;
}

void CMenuModelRegistry::Remove(int32_t handle)
{
    if (CModelView* view = GetView(handle))
        *view = CModelView{};
}

CModelView* CMenuModelRegistry::GetView(int32_t handle)
{
    return handle >= 0 && handle < kViewCount && m_views[handle].m_used != 0 ? &m_views[handle] : nullptr;
}

int32_t CMenuModelRegistry::CountViews() const
{
    int32_t count = 0;
    for (const CModelView& view : m_views)
        count += view.m_used;
    return count;
}

void CMenuModelRegistry::SetCamera(const float (&eye)[3], const float (&target)[3], const float (&up)[3],
                                   float fieldOfView)
{
    for (int32_t i = 0; i < 3; ++i) {
        m_eye[i] = eye[i];
        m_target[i] = target[i];
        m_up[i] = up[i];
    }
    m_fieldOfView = fieldOfView;
}

CMenuModelRegistry* GetMenuModelRegistry() { return g_uiSystem != nullptr ? g_uiSystem->GetModelRegistry() : nullptr; }
