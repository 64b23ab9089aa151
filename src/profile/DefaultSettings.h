/*
 * Collects compile-time tuning data in a class that cannot be instantiated, along with three
 * functions that fetch page addresses at run time. Tuning and skin rows are declared per gun as
 * comma-separated text, and the table at the end joins them into one ordered list. Nothing here
 * parses or checks the rows, so a mistyped token still compiles. Some skin rows are defined as
 * another gun's row, and editing the source row changes the guns that share it.
 */
#pragma once
// Fixed values of the meta game: time-stamp keys, timer lengths, reminder texts, and the built-in
// defaults of the remote settings.
#include <array>
#include <string>
#include <string_view>

class DefaultSettings {
public:
    DefaultSettings() = delete;

    // DataManager::DataManagerClean() names this key and the next one explicitly, so a further
    // time-stamp key must be added there to be erased too.
    static constexpr std::string_view KEY_NONGAME_DAILY_BONUS_LAST_TIME = "kngclt";
    static constexpr std::string_view KEY_NONGAME_LOOTBOX_FREE_TIME = "knglft";
    static constexpr int InSecondsDay = 86400;
    static constexpr int InSecondsWeek = 604800;
    static constexpr int giftFreeTime = 14400;  // the free box timer: four hours
    // Three days' worth comes to 1050.
    static constexpr int DailyBonus = 350;      // coins per day

    // The size is written by hand: a fourth text needs a 4 here, while removing one without
    // lowering the size leaves an empty text at the end.
    static constexpr std::array<std::string_view, 3> ReturnNotifText = {
        "Have some shooting fun! Play now!",
        "It\u2019s tee time with Kestrix! Ready for a quick game?",
        "It\u2019s tee time for Kestrix! Ready for a challenge?",
    };
    static constexpr std::array<std::string_view, 3> FreeGiftNotifText = {
        "Free Box is ready! Check what\u2019s inside!",
        "Come back and get your free gift!",
        "Free Box is available! Tap to open!",
    };

    static constexpr int PlaysToGold = 3;
    static constexpr int NotifLevel1 = 10;
    static constexpr int NotifLevel2 = 20;
    static constexpr int ReviveCost = 50;
    static constexpr std::array<int, 7> FreeGiftAmmount = {50, 50, 50, 50, 75, 75, 100};
    static constexpr std::array<int, 3> StarGiftAmmount = {50, 75, 100};
    static constexpr std::array<int, 6> Free_CHEST = {2, 1, 1, 1, 1, 1};
    static constexpr std::array<int, 3> Star_CHEST = {2, 1, 1};

    // Gun tuning rows: shootForce, bullets, shootSpeed.
    static constexpr std::string_view Glock_GUN = "22,9,1";
    static constexpr std::string_view Revolver_GUN = "28,8,1";
    // The third field may be a fraction, as here, so it has to be read as a decimal; the first two
    // are whole numbers in all rows.
    static constexpr std::string_view Uzi_GUN = "20,20,0.1";
    static constexpr std::string_view Shotgun_GUN = "30,8,1";
    static constexpr std::string_view Fnp_GUN = "20,20,0.15";
    static constexpr std::string_view Mp5_GUN = "20,20,0.1";
    static constexpr std::string_view Aka_GUN = "20,20,0.1";
    static constexpr std::string_view Desert_GUN = "28,12,1";
    static constexpr std::string_view Ump_GUN = "20,23,0.15";
    static constexpr std::string_view Muskete_GUN = "30,10,1";
    static constexpr std::string_view Stricker_GUN = "32,12,1";
    static constexpr std::string_view Blaster_GUN = "25,12,1";
    static constexpr std::string_view M16a1_GUN = "20,20,0.1";
    static constexpr std::string_view MaxVolcano_GUN = "15,30,0.075";
    static constexpr std::string_view Tommy_GUN = "18,20,0.1";
    static constexpr std::string_view RPG_GUN = "35,5,1";

    // Skin unlock rows, one token per skin.
    static constexpr std::string_view Glock_SKINS = "opened,coins_500,coins_500,video_6,video_6,chest";
    // Tokens go by position, six to a row. Those starting with coins or video carry a number after
    // the underscore; "opened" and "chest" carry none. Only the Glock row begins with "opened".
    static constexpr std::string_view Revolver_SKINS = "coins_300,coins_500,coins_500,video_8,video_8,chest";
    // Shares the Revolver text, as do the three rows below; to change one gun alone, give it a
    // literal of its own.
    static constexpr std::string_view Uzi_SKINS = Revolver_SKINS;
    static constexpr std::string_view Desert_SKINS = Revolver_SKINS;
    static constexpr std::string_view Muskete_SKINS = Revolver_SKINS;
    static constexpr std::string_view TommyGun_SKINS = Revolver_SKINS;
    static constexpr std::string_view Shotgun_SKINS = "coins_300,coins_500,coins_500,video_10,video_10,chest";
    static constexpr std::string_view MaxVolcano_SKINS = Shotgun_SKINS;
    static constexpr std::string_view Fnp_SKINS = "coins_300,coins_500,coins_500,video_6,video_8,chest";
    static constexpr std::string_view Stricker_SKINS = Fnp_SKINS;
    static constexpr std::string_view Blaster_SKINS = Fnp_SKINS;
    static constexpr std::string_view M16a1_SKINS = Fnp_SKINS;
    // Differs from the Fnp row only in the third token, 1000 instead of 500.
    static constexpr std::string_view Mp5_SKINS = "coins_300,coins_500,coins_1000,video_6,video_8,chest";
    // The video numbers need not rise along the row: here 10 comes before 8. Sorting the tokens
    // would give skins different conditions.
    static constexpr std::string_view Aka_SKINS = "coins_300,coins_1000,coins_1000,video_10,video_8,chest";
    static constexpr std::string_view Ump_SKINS = "coins_300,coins_500,coins_500,video_8,video_6,chest";
    static constexpr std::string_view RPG_SKINS = "coins_300,coins_500,coins_1000,video_10,video_10,chest";

    // Page addresses come from the app settings.
    static std::string RateUsUrlA();
    static std::string TermsUrl();
    static std::string PrivacyUrl();

    // The gun records in order, with their tuning and skin rows.
    struct GunRow {
        // The three views point at string literals, which live as long as the program, so a copied
        // row stays valid.
        std::string_view name;
        std::string_view gun;
        std::string_view skins;
    };
    // Position is the index: Guns[0] is Glock, Guns[3] Shotgun and Guns[15] RPG, so inserting a
    // row in the middle shifts those after it. Too many rows fail to compile, but too few leave
    // empty records at the end. DataManager::gunsInGame has its own 16, which does not follow this
    // size.
    static constexpr std::array<GunRow, 16> Guns = {{
        {"Glock", Glock_GUN, Glock_SKINS},
        {"Revolver", Revolver_GUN, Revolver_SKINS},
        {"Uzi", Uzi_GUN, Uzi_SKINS},
        {"Shotgun", Shotgun_GUN, Shotgun_SKINS},
        {"Fnp", Fnp_GUN, Fnp_SKINS},
        {"Mp5", Mp5_GUN, Mp5_SKINS},
        {"Aka", Aka_GUN, Aka_SKINS},
        {"Desert", Desert_GUN, Desert_SKINS},
        {"Ump", Ump_GUN, Ump_SKINS},
        {"Muskete", Muskete_GUN, Muskete_SKINS},
        {"Stricker", Stricker_GUN, Stricker_SKINS},
        {"Blaster", Blaster_GUN, Blaster_SKINS},
        {"M16a1", M16a1_GUN, M16a1_SKINS},
        {"MaxVolcano", MaxVolcano_GUN, MaxVolcano_SKINS},
        {"Tommy", Tommy_GUN, TommyGun_SKINS},
        {"RPG", RPG_GUN, RPG_SKINS},
    }};
};
