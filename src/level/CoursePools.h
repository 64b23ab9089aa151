#pragma once
// How many pooled objects of each kind the course streamer makes at set-up. Every section standing
// in the course holds its objects until it drops out below, so content must fit these numbers.

struct CoursePools {
    static constexpr int coins = 80;
    static constexpr int bullets = 10;
    static constexpr int moversEach = 5;    // per mover variant
    static constexpr int rotatorsEach = 3;  // per single or double rotator variant
    static constexpr int jumpers = 20;
    static constexpr int flippers = 8;
    static constexpr int balks = 10;
};
