/*
 * Turns spot requests into calls on map objects, looking the object up by handle in each call and
 * keeping no pointer between calls. Marker and drop requests go one step further, to the object's
 * action, which may be absent. When a link in that chain is missing, commands do nothing and
 * queries give a fixed answer. One stateless instance serves all spots and is switched on or off
 * by the install function at the end.
 */
#include "world/CollectSpotManager.h"
#include "graphics/FlverModel.h"
#include "graphics/GameModel.h"
#include "graphics/ModelDrawData.h"
#include "world/MapObject.h"
#include "world/MapObjectAction.h"
#include "world/ObjectManager.h"
#include "world/Stage.h"

// The collection spots' view of the object manager's map objects (the spots
// are made by the manager while it arranges its objects, so they reach the
// objects by handle through this rather than through the manager itself).
// The gather marker is the object's highlight; the drop requests are the
// pairs its motion events queue.
namespace {

CMapObject* Find(int32_t handle)
{
    // -1 is the spots' "no object" value and is turned away before the cast would make it a large
    // unsigned handle.
    return g_objectManager != nullptr && handle != -1 ? g_objectManager->Find(uint32_t(handle)) : nullptr;
}

CMapObjectAction* ActionOf(int32_t handle)
{
    CMapObject* object = Find(handle);
    return object != nullptr ? object->GetAction() : nullptr;
}

class CCollectSpotObjects final : public ICollectSpotObjects
{
public:
    bool Exists(int32_t object) const override { return Find(object) != nullptr; }

    void SetDisplayFlags(int32_t object, uint32_t flags) override
    {
        if (CMapObject* o = Find(object))
            o->SetDisplayFlags(flags);
    }

    void PlayMotion(int32_t object, int32_t motion, bool loop) override
    {
        if (CMapObject* o = Find(object))
            o->PlayMotion(motion, loop);
    }

    bool IsMotionFinished(int32_t object) const override
    {
        const CMapObject* o = Find(object);
        // True for a missing object, matching the interface's rule, so waits on a motion end.
        return o == nullptr || o->IsMotionFinished();
    }

    void ShowMarker(int32_t object) override
    {
        if (CMapObjectAction* action = ActionOf(object))
            action->GetHighlight().Set(true);
    }

    void HideMarker(int32_t object) override
    {
        if (CMapObjectAction* action = ActionOf(object))
            action->GetHighlight().Request(false);
    }

    bool IsMarkerShown(int32_t object) const override
    {
        CMapObjectAction* action = ActionOf(object);
        // State 2 alone counts as shown; a marker that is playing its trigger effect, state 3,
        // answers false.
        return action != nullptr && action->GetHighlight().GetState() == 2;
    }

    bool TriggerMarker(int32_t object) override
    {
        CMapObjectAction* action = ActionOf(object);
        return action != nullptr && action->GetHighlight().Show();
    }

    bool GetNodeMatrix(int32_t object, int32_t node, Matrix44* out) const override
    {
        const CMapObject* o = Find(object);
        const CGameModel* model = o != nullptr ? o->GetModel() : nullptr;
        return model != nullptr && model->GetDummyWorldMatrix(node, out) != 0;
    }

    void SetMatrix(int32_t object, const Matrix44& matrix) override
    {
        if (CMapObject* o = Find(object)) {
            o->SetMatrix(&matrix);
            // Must follow SetMatrix, so that the bounds are worked out from the new placement and
            // not the old one.
            o->UpdateBounds();
        }
    }

    // Any missing link from object to draw data gives false and leaves both corners unwritten,
    // which is why GetBounds fills in its defaults first.
    bool GetBox(int32_t object, Vector4* first, Vector4* second) const override
    {
        const CMapObject* o = Find(object);
        const CGameModel* model = o != nullptr ? o->GetModel() : nullptr;
        const CFlverModel* flver = model != nullptr ? model->GetModel() : nullptr;
        const CModelDrawData* data = flver != nullptr ? flver->GetDrawData() : nullptr;
        if (data == nullptr)
            return false;
        data->GetBox(first, second);
        return true;
    }

    int32_t MakeObject(int32_t objectRowId, const CollectSpotPlacement& placement) override
    {
        return g_objectManager != nullptr
                   ? g_objectManager->CreateWithMatrix(objectRowId, placement.layerMask, placement.secondValue,
                                                       placement.lightSlot)
                   : -1;
    }

    // Copies pairs in queue order and answers how many were written; without an action or queue it
    // is 0 and pairs is untouched.
    int32_t TakeDropRequests(int32_t object, int32_t (*pairs)[2], int32_t capacity) override
    {
        CMapObjectAction* action = ActionOf(object);
        CMapObjectEventQueue* queue = action != nullptr ? action->GetQueue() : nullptr;
        if (queue == nullptr)
            return 0;
        int32_t n = 0;
        for (int32_t i = 0; i < queue->GetCount() && n < capacity; ++i, ++n) {
            pairs[n][0] = queue->GetFirst(i);
            pairs[n][1] = queue->GetSecond(i);
        }
        // Empties the whole queue whatever the capacity: with 5 pairs queued and room for 4, 4 are
        // returned and none remain for the next call.
        queue->Clear();
        return n;
    }

    bool IsShownByCamera(const Vector4& point) const override
    {
        const CStage* stage = CStage::Get();
        return stage != nullptr && stage->GetCameraControl().IsInView(point);
    }
};

CCollectSpotObjects s_objects;

}  // namespace

// The instance is static, so the installed pointer stays valid between frames and turning it off
// frees nothing.
void InstallCollectSpotObjects(bool on) { SetCollectSpotObjects(on ? &s_objects : nullptr); }
