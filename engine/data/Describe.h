#pragma once
/// What `porcelain --describe [Type]` prints for level designers, read from the registry: every component
/// type (or the one named) with its base, each scene-data field with what its JSON holds, its default and
/// its meaning, and its bindable methods; a record or an enumeration when one is named.
#include <string>
#include <string_view>

namespace engine {

/// The description of every registered component, or of the component, record or enumeration called
/// only. False (and out says which names come near) when nothing is called that.
bool DescribeTypes(std::string_view only, std::string& out);

}  // namespace engine
