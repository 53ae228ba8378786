#include "world/MapPartInstance.h"

// Interim: the game model this instance places is not in the tree yet, so no
// part builds and nothing is drawn.
CMapPartInstance::~CMapPartInstance() = default;

bool CMapPartInstance::Build(CFlverModelResource*, const MsbPartEntry& part, CHeap*)
{
    m_part = part;
    return false;
}

void CMapPartInstance::UpdateWithFade(float) {}
void CMapPartInstance::Update(float) {}
void CMapPartInstance::Draw() {}
void CMapPartInstance::UpdateBounds() {}
int32_t CMapPartInstance::GetLayerMask() const { return 0; }
