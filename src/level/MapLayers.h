#pragma once
// Tile codes of the tile layer of a section map (layer 0). Plain ints: they are compared with raw
// numbers read from the map. Codes the section parse ignores are listed too, so authors can look
// them up; any code not listed is ignored as well.

struct MapLayers {
    static constexpr int Coin = 1;
    static constexpr int BalkEmpty = 2;  // ignored
    static constexpr int Balk = 3;
    static constexpr int DestroyBlock = 4;  // ignored
    static constexpr int JumperToUp = 5;
    static constexpr int JumperToLeft = 6;   // pad tilted +45 degrees about z
    static constexpr int JumperToRight = 7;  // pad tilted -45 degrees about z
    static constexpr int Exit = 8;           // ignored
    static constexpr int Flipper = 21;
    static constexpr int Bullet = 22;  // ignored: bullet pick-ups go where BulletPos cells are
    static constexpr int BulletPos = 23;
    static constexpr int Star = 24;
    static constexpr int Gira = 25;  // ignored
};
