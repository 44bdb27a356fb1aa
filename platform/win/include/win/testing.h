// Test access to the toolkit's kernel: thread starts refused, as on a system
// out of threads. Leaves out everything a host already answers (clock,
// input, message boxes).
#pragma once

namespace wnd {

// The next `allowed` thread starts succeed and every later one fails
// (CreateThread gives null) until this is called again; a negative count
// allows every start.
void LimitThreadStarts(int allowed);

}  // namespace wnd
