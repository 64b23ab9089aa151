#pragma once
// Which screen event plays a group of UIAnimController (UIAnimController::AnimNodeTag).
// `Udefined` is the name the screens' data uses for "no tag".
enum class AnimNodeTag { Udefined = 0, Start = 1, Store = 2, ToGame = 3 };
