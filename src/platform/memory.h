#pragma once
// Handing freed memory back to the system after a burst of work (decoding a skin), so a clock that runs for weeks
// does not keep the peak of its start-up resident.

namespace tl {

void ReleaseFreeMemory();

} // namespace tl
