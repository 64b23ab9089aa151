#pragma once
// A haptic message pattern. The values are part of the content contract: do not renumber.
enum class TapticNotification { Success = 0, Warning = 1, Error = 2 };
