#pragma once

// A picture behind the play field that moves on its own every frame: the season strip, the
// spell-card tiles and the season emblem.
class AbstractBack {
public:
    virtual ~AbstractBack();
    virtual bool Update() = 0;  // one frame of motion; always true
    virtual void Draw() = 0;

protected:
    AbstractBack() = default;
    AbstractBack(const AbstractBack&) = default;
    AbstractBack& operator=(const AbstractBack&) = default;
};
