#pragma once
/// The maker's links that the main menu opens. The addresses are settings (data/settings/links.json);
/// the menu names them only, so no address ever comes from a player or a save.
#include <string_view>

#include "game/core/GameTypes.h"

namespace game::menu_links {

inline constexpr std::string_view kInstagram = "instagram";
inline constexpr std::string_view kTwitter = "twitter";
inline constexpr std::string_view kTiktok = "tiktok";
inline constexpr std::string_view kFacebook = "facebook";
inline constexpr std::string_view kLinkTree = "linktree";
inline constexpr std::string_view kYoutube = "youtube";
inline constexpr std::string_view kDiscordEnglish = "discord_english";
inline constexpr std::string_view kDiscordSpanish = "discord_spanish";

/// The setting that names the maker's page of games in the store of platform p.
std::string_view StoreLink(platform p);

/// Opens the link called name in the system's browser or store. A failure is one line in the log and
/// nothing else: the menu goes on.
void Open(std::string_view name);

}  // namespace game::menu_links
