/*
 * Keeps RenderLists::post_layers in step with the layers that are enabled, so asking whether
 * post-processing has a layer is only a test for an empty list.
 */
#include "engine/render/PostProcessLayer.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderLists.h"

namespace engine {

PORCELAIN_COMPONENT(PostProcessLayer) {}

PostProcessLayer::~PostProcessLayer() { RenderLists::post_layers.Remove(this); }
bool PostProcessLayer::AnyEnabled() { return !RenderLists::post_layers.empty(); }
void PostProcessLayer::OnEnable() { RenderLists::post_layers.Add(this); }
void PostProcessLayer::OnDisable() { RenderLists::post_layers.Remove(this); }

}  // namespace engine
