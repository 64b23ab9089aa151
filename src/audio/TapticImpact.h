#pragma once
// The strength of a haptic tap; each gun record carries the kind of its shot. The values are
// stored in content: do not renumber.
enum class TapticImpact { Light = 0, Medium = 1, Heavy = 2, None = 3 };
