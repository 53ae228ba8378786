#include "screens/front/BalloonManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

namespace {

CBalloonManager* s_balloons = nullptr;

constexpr int32_t kFree = 0;
constexpr int32_t kAppearing = 1;
constexpr int32_t kShown = 2;
constexpr int32_t kClosing = 3;

}  // namespace

void CBalloonManager::Create()
{
    plat::TraceCall("CBalloonManager::Create");
    if (s_balloons == nullptr)
        s_balloons = NewInHeap<CBalloonManager>(kHeapGameResource);
    SetAiBalloons(s_balloons);
}

void CBalloonManager::Destroy()
{
    if (s_balloons == nullptr)
        return;
    plat::TraceCall("CBalloonManager::Destroy");
    SetAiBalloons(nullptr);
    DeleteInHeap(s_balloons);
    s_balloons = nullptr;
}

CBalloonManager* CBalloonManager::Get() { return s_balloons; }

void CBalloonManager::CloseAll()
{
    plat::TraceCall("CBalloonManager::CloseAll");
    for (Balloon& b : m_balloons)
        b = Balloon{};
}

void CBalloonManager::Arrange()
{
    for (Balloon& b : m_balloons) {
        if (b.step == kAppearing)
            b.step = kShown;
        else if (b.step == kClosing)
            b = Balloon{};
    }
}

CBalloonManager::Balloon* CBalloonManager::Find(int32_t handle)
{
    if (handle < 0)
        return nullptr;
    for (Balloon& b : m_balloons)
        if (b.step != kFree && b.step != kClosing && b.handle == handle)
            return &b;
    return nullptr;
}

int32_t CBalloonManager::Open(int32_t button, int32_t icon, const float position[3], int32_t colour, int32_t sound)
{
    if (button < 0 || button >= kCount)
        return -1;
    for (Balloon& b : m_balloons) {
        if (b.step != kFree)
            continue;
        b = Balloon{};
        b.step = kAppearing;
        b.handle = m_nextHandle;
        m_nextHandle = (m_nextHandle + 1) & 0x7FFFFFFF;
        b.button = button;
        b.icon = icon;
        for (int i = 0; i < 3; ++i)
            b.position[i] = position[i];
        b.colour = colour >= 0 && colour <= 2 ? colour : 0;
        b.sound = sound;
        plat::TraceCall("CBalloonManager::Open");
        return b.handle;
    }
    return -1;
}

void CBalloonManager::Close(int32_t handle, int32_t result)
{
    if (Balloon* b = Find(handle)) {
        b->step = kClosing;
        b->closeResult = result;
        if (b->button >= 0 && b->button < kCount)
            m_lastResults[b->button] = result;
        plat::TraceCall("CBalloonManager::Close");
    }
}

void CBalloonManager::Move(int32_t handle, const float position[3])
{
    if (Balloon* b = Find(handle))
        for (int i = 0; i < 3; ++i)
            b->position[i] = position[i];
}

void CBalloonManager::SetSize(int32_t handle, int32_t size)
{
    if (Balloon* b = Find(handle))
        b->size = size;
}

bool CBalloonManager::AllFree() const
{
    for (const Balloon& b : m_balloons)
        if (b.step != kFree)
            return false;
    return true;
}

bool CBalloonManager::IsButtonShown(int32_t button) const
{
    for (const Balloon& b : m_balloons)
        if (b.step == kShown && b.button == button)
            return true;
    return false;
}

int32_t CBalloonManager::GetOpenCount() const
{
    int32_t n = 0;
    for (const Balloon& b : m_balloons)
        n += b.step == kAppearing || b.step == kShown ? 1 : 0;
    return n;
}
