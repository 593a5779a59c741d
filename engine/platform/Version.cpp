/*
 * Returns the version text fixed at compile time, with a development default.
 */
#include "engine/platform/Version.h"

#ifndef PORCELAIN_VERSION
#define PORCELAIN_VERSION "0.0.0-dev"
#endif

namespace engine {

const char* Version::Text() { return PORCELAIN_VERSION; }

}  // namespace engine
