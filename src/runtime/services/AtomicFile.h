#pragma once
// The runtime's services write through the one atomic file writer of base/.
#include "base/AtomicFile.h"

namespace rt {
using base::AtomicFile;
}  // namespace rt
