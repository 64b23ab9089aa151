#pragma once
// Object layer numbers (0..31) carried by the course templates. The gun's trigger handler reacts
// to Bullets, Coins, Jumper, Exit and Star; the two block layers draw no reaction.

struct Layers {
    static constexpr int Bullets = 8;
    static constexpr int Coins = 9;
    static constexpr int Jumper = 10;
    static constexpr int Blocks = 11;
    static constexpr int Exit = 13;
    static constexpr int Star = 14;
    static constexpr int Block = 15;
};
