/*
 * Maps a platform to the setting name of its store link, and passes link names to the engine's
 * settings to open.
 */
#include "game/ui/menu/MenuLinks.h"

#include "engine/platform/Settings.h"

namespace game::menu_links {

std::string_view StoreLink(platform p) {
  switch (p) {
    case platform::ios: return "store_ios";
    case platform::android: return "store_android";
    case platform::windows:
    case platform::mac: break;
  }
  // Both desktop platforms share this one name.
  return "store_desktop";
}

void Open(std::string_view name) { engine::Settings::OpenLink(name); }

}  // namespace game::menu_links
