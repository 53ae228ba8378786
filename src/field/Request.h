#pragma once

#include <cstdint>

// A deferred request: made on the game-resource heap, submitted to the
// request queue and stepped by its Update once a frame until it finishes.
// Stands in for the talk layer's requests until they are built.
class CRequest
{
public:
    virtual ~CRequest() = default;
    virtual void Update() = 0;

    // Adds the request to the queue and runs its first update at once; a
    // request the queue refuses is deleted (false).
    static bool Submit(CRequest* request);

    int32_t GetStep() const { return m_step; }
    bool IsFinished() const { return m_finished != 0; }

protected:
    // Sets the step and runs Update again, so steps run on within a frame
    // until one waits.
    void SetStep(int32_t step)
    {
        m_step = step;
        Update();
    }
    void SetStepWord(int32_t step) { m_step = step; }
    // Leaves the queue; the queue deletes the request after this update.
    void Finish() { m_finished = 1; }

private:
    int32_t m_step = 0;
    uint8_t m_finished = 0;
};

// The queue of running requests; it owns them.
class CRequestQueue
{
public:
    static constexpr uint32_t kCapacity = 16;

    ~CRequestQueue() { Clear(); }
    bool Add(CRequest* request);
    // Steps every request once; deletes those that finished.
    void Update();
    void Clear();
    uint32_t Count() const { return m_count; }

private:
    void Purge();

    CRequest* m_requests[kCapacity] = {};
    uint32_t m_count = 0;
};

// The queue requests go to (null: every submission is refused).
CRequestQueue* GetRequestQueue();
void SetRequestQueue(CRequestQueue* queue);
