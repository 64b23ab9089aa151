#pragma once
// How a UINode's offsetPos is used (UIAnimController::AnimType):
//   AddOffset  move by offsetPos from where the element is;
//   ToOffset   move to offsetPos;
//   FromOffset jump to where it is + offsetPos, then move back to where it was.
enum class AnimType { AddOffset = 0, ToOffset = 1, FromOffset = 2 };
