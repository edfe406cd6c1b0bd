// Only Windows keeps an era list.
#include "engine/eras.h"

namespace kalvor {

bool ReadPlatformEras(EraList&) { return false; }

}  // namespace kalvor
