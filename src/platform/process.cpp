/*
 * Ends the process at once, after flushing stdio, without running exit handlers.
 */
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

namespace tl {

void RealProcess::EndNow(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace tl
