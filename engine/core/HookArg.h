#pragma once
/// The optional argument of an event hook call or a bindable method.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct HookArg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Ref<GameObject> o;
};

const char* ArgKindName(ArgKind k);

}  // namespace engine
