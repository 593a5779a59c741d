#pragma once
/// The registered name a designer most likely meant by a name that matches none: for "unknown field" and
/// "unknown type" messages. Case and underscores are ignored, and one swap of neighbouring letters counts
/// as one slip, so "sortingOrder" finds "sorting_order" and "spede" finds "speed".
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The candidate nearest to name, or "" when none is near enough to be a slip (about a third of its letters).
std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates);
/// " (did you mean \"x\"?)" for the nearest candidate, or "".
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates);

}  // namespace engine
