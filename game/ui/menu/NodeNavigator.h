#pragma once
/// The pointer that marks the current menu entry: it starts on init_node and moves to a node when told
/// (each menu control's on_select calls MoveToNode, so keyboard, controller and pointer selection all
/// move it).
///
/// The pointer takes the node's world position. On the interface, where layout does not use positions,
/// it also moves its rect so that its pivot lies on the node's pivot; this assumes the pointer and the
/// nodes sit in one canvas without scaled parents between them.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class Node;

class NodeNavigator : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pointer;
  engine::Ref<Node> init_node;
  engine::Ref<Node> current_node;

  /// Puts the pointer on init_node, which becomes current (nothing without either).
  void Awake() override;
  /// Nothing for a null node; otherwise plays Sfx::click (also for the node already current), makes n
  /// current and puts the pointer on it.
  void MoveToNode(Node* n);

 private:
  void PlacePointerOn(const Node& n);
};

}  // namespace game
