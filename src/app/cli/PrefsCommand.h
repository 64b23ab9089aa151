#pragma once
// The preference-store tool of the kestrix binary (what the store holds, as the game reads it):
//   kestrix prefs [--data-dir D] get KEY TYPE          the value, or exit 1 when absent or unreadable
//   kestrix prefs [--data-dir D] set KEY TYPE VALUE    sealed and committed, as the game writes it
//   kestrix prefs [--data-dir D] delete KEY | list | reset
//   kestrix prefs [--data-dir D] get-raw KEY | put-raw KEY TEXT   the stored text, no cipher
//   kestrix prefs seal TEXT | open TEXT                the cipher alone
// TYPE: string, int, float, bool, string-array, int-array, list-int-array. Arrays are JSON on the
// command line and in the output (["a","b"], [1,2], [[1,2],[3]]). `list` prints one JSON object per
// key: {"key":..., "value":...} for a sealed value, {"key":..., "raw":...} for one that does not
// open. Exit 2 on a usage fault, 1 when a write did not happen (text that is not valid UTF-8
// cannot be sealed, no store, a failed write); log lines go to `err`, and an error line alone
// (a damaged file kept aside on opening) does not change the exit code.
#include <iosfwd>
#include <string_view>
#include <vector>

namespace kestrix {

// `args` are the words after "prefs".
int RunPrefsCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace kestrix
