#pragma once
// A pooled course object as the section it stands in sees it: when the section leaves the course
// it sends its objects back to their pool. The pooled objects themselves live in game/
// (ObjectController); the section never owns them.

class PooledObject {
public:
    // Back to idle in its pool: free for the next section, inactive.
    virtual void TurnOff() = 0;

protected:
    ~PooledObject() = default;
};
