#pragma once
/// What porcelain-services takes from the game's platform configuration (data/settings/services.json):
/// the achievements it knows and the port of the address the game talks to.
#include <string>
#include <vector>

#include "tools/services/ServicesStore.h"

namespace services {

struct ServicesConfig {
  std::vector<AchievementDef> achievements;
  int port = 8765;  ///< the port of the configured address (8765 when it names none)
};

/// Reads the file at path; false with every problem in errors.
bool ReadServicesConfig(const std::string& path, ServicesConfig& out, std::vector<std::string>& errors);

}  // namespace services
