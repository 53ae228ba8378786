/*
 * Drives motion data through two layers and throws the answers away, since the reads themselves
 * are what matters. WalkMotion works on one motion with cursors it steps by hand and then binds a
 * field-of-view track where a node has one. WalkMotionSet goes through a controller, which must be
 * bound before anything is played. The two share no state, and their loops are capped so that a
 * huge count cannot stall a run.
 */
#pragma once

// What the game does with a motion set: samples every node directly (as the
// camera kinds do) and plays every listed id on controllers with and without
// the Hermite cache, stepping, applying and asking every query.
#include "FuzzEnvironment.h"
#include "graphics/AniFovTrack.h"
#include "graphics/AniKeyCursor.h"
#include "graphics/Motion.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "graphics/MotionTrack.h"

inline void WalkMotion(const CMotion& motion)
{
    for (int32_t i = 0; i < motion.GetNodeCount() && i < 64; ++i) {
        const CAniNode* node = motion.GetNode(i);
        fuzzenv::TouchString(node->GetName());
        for (bool cached : {false, true}) {
            // Declared before the cursor that points at it, so it is destroyed after it. Both are
            // new for each pass, and no cached key carries over.
            CAniHermiteCache cache;
            CAniKeyCursor cursor;
            node->InitCursor(&cursor);
            cursor.SetCache(cached ? &cache : nullptr);
            cursor.Seek(cached, 0.5f);
            Vector4 t, r, s;
            // One cursor takes all the steps without a new Seek, so the step of -1 goes backwards
            // from wherever 1e9 left it.
            for (float step : {1.0f, 7.5f, 100.0f, 1e9f, -1.0f}) {
                cursor.Advance(cached, step);
                cursor.Sample(&t, &r, &s, true);
                cursor.Sample(&t, &r, &s, false);
            }
            AniKey key;
            // The frame count is the boundary value for a key search, and the answer goes straight
            // to ReadKey.
            cursor.ReadKey(cursor.FindKeyAtFrame(cursor.GetFrameCount()), &key);
            cursor.ReadKey(cursor.GetLastKeyIndex(), &key);
        }
        CAniFovTrack fov;
        if (node->BindFov(&fov)) {
            for (float time : {-1.0f, 0.0f, 3.5f, 1e6f}) {
                fov.SetTime(time);
                fov.Evaluate();
            }
        }
    }
}

inline void WalkMotionSet(CMotionSet& set)
{
    for (bool cache : {false, true}) {
        CMotionController controller;
        CMotionBoneMap map;
        if (!controller.Bind(&set, 0, cache))
            continue;
        controller.BindBones(&map);
        for (int32_t i = 0; i < map.GetCount(); ++i) {
            fuzzenv::TouchString(map.GetName(i));
            fuzzenv::Touch(map.GetMatrix(i), sizeof(Matrix44));
        }
        // Two passes cover both settings of each switch: no cache with root motion applied, then
        // the cache without it.
        controller.SetRootMotionApplied(!cache);
        const int32_t count = set.GetMotionCount();
        // Index -1 stands for an id that need not be in the set, so Play also meets a failed
        // lookup.
        for (int32_t i = -1; i < count && i < 16; ++i) {
            const int32_t id = i < 0 ? 12345 : set.GetIdAt(i);
            // The arguments vary with i. A remainder keeps its sign, so i = -1 gives false, -5, -1
            // and 0.5, while i = 1 gives false, 5, 3 and 1.5.
            controller.Play(id, i % 2 == 0, static_cast<float>(i % 3) * 5, i % 4 == 1 ? 3.0f : -1.0f,
                            1 + 0.5f * static_cast<float>(i % 3));
            for (float seconds : {0.0f, 1.0f / 30, 0.25f, 2.0f, 1e6f}) {
                controller.AccumulateTime(seconds / 2);
                controller.Update(seconds);
                controller.Apply();
                Vector4 v, w, x;
                float f = 0;
                controller.GetRootMotionDelta(&v, &w, &x);
                controller.GetCameraEye(&v);
                controller.GetCameraTarget(&v);
                controller.GetCameraDirection(&v);
                controller.GetCameraFov(&f);
                controller.IsFinished();
                controller.GetTime();
                controller.GetDuration();
            }
            // One more step after looping is stopped covers the change of mode in mid-play.
            controller.StopLooping();
            controller.Update(1.0f);
        }
        for (int32_t i = 0; i < controller.GetTrackCount() && i < 64; ++i)
            fuzzenv::Touch(controller.GetTrackWorldMatrix(i), sizeof(Matrix44));
    }
}
