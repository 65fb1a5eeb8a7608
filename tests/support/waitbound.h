// How long a test waits for something that should happen.
#pragma once

namespace zandle::testing {

// The bound of every wait of a window or whole-flow test. It only matters
// when the awaited thing never happens, so it is generous: test machines are
// often busy with other work.
constexpr int waitBoundMs = 30000;

} // namespace zandle::testing
