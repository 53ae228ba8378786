#pragma once

#include "graphics/GraphicsTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderManager.h"
#include "sfx/SfxElement.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxServices.h"
#include "sfx/SfxWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The effect manager over engine-memory heaps with a render manager and a
// display list to draw into. Effects are loaded from sources written by
// tools/sfx; the player is stepped directly (without the manager's warm-up),
// one frame a step.
class SfxEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heaps.Build();
        plat::GuInit();
        m_list.Start();
        ResetGeState();
        m_render = CreateRenderManager();
        ASSERT_NE(m_render, nullptr);
        ASSERT_TRUE(CreateSfxManager());
        m_sfx = GetSfxManager();
        g_graphicsSystem.SetCurrentCamera(nullptr);
    }

    void TearDown() override
    {
        SetRenderSubmitObserver(nullptr);
        SetSfxServices(nullptr);
        g_graphicsSystem.SetCurrentCamera(nullptr);
        DestroySfxManager();
        DestroyRenderManager();
        m_heaps.Destroy();
    }

    void Load(int32_t id, const std::string& source)
    {
        std::string error;
        const std::vector<uint8_t> bytes = sfx::WriteSource(source, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        ASSERT_TRUE(m_sfx->GetBinder()->AddImage(id, bytes.data(), uint32_t(bytes.size())));
    }

    CSfxPlayer* Player() const { return m_sfx->GetPlayer(0); }

    SfxHandle Spawn(int32_t id, const Vector4& position = {0, 0, 0, 1})
    {
        const Vector4 rotation{0, 0, 0, 1};
        return m_sfx->SpawnAt(id, &position, &rotation);
    }

    CSfxInstance* Instance(SfxHandle handle) const { return Player()->Find(handle); }

    void Step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i)
            Player()->Update(1.0f);
    }

    // The first element made of the record below the element, depth first.
    static CSfxElement* Find(const CSfxElement* from, int32_t recordIndex)
    {
        for (CSfxElement* c = from->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
            if (c->GetRecordIndex() == recordIndex)
                return c;
            if (CSfxElement* below = Find(c, recordIndex))
                return below;
        }
        return nullptr;
    }

    // The elements one draw of the player queues in bucket 6, in order; the
    // bucket is emptied again without drawing when flush is false.
    std::vector<CSfxElement*> Draw(bool flush = false)
    {
        static std::vector<CSfxElement*>* s_out = nullptr;
        std::vector<CSfxElement*> out;
        s_out = &out;
        m_list.Start();
        m_render->BeginFrame(&m_camera);
        SetRenderSubmitObserver([](int32_t bucket, const RenderSubmission& submission) {
            if (bucket == 6)
                if (auto* item = dynamic_cast<CSfxElementRenderItem*>(submission.item))
                    s_out->push_back(item->GetOwner());
        });
        Player()->Draw();
        SetRenderSubmitObserver(nullptr);
        if (!flush)
            m_render = RestartRenderManager();
        else
            m_render->Flush();
        return out;
    }

    // A fresh manager: the only way to empty the buckets without drawing.
    static CRenderManager* RestartRenderManager()
    {
        DestroyRenderManager();
        return CreateRenderManager();
    }

    GraphicsHeaps m_heaps;
    ListRecorder m_list;
    CRenderManager* m_render = nullptr;
    CSfxManager* m_sfx = nullptr;
    CCamera m_camera;
};

// The source of an effect of one sprite record after the root: the
// sprite's lines, then any further records.
inline std::string OneSprite(const std::string& sprite, const std::string& rest = "",
                             const std::string& root = "record root\n")
{
    return root + "record sprite\n" + sprite + rest;
}
