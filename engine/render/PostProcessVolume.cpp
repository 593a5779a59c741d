#include "engine/render/PostProcessVolume.h"

#include "engine/data/Reflect.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/RenderLists.h"

namespace engine {

PORCELAIN_COMPONENT(PostProcessVolume) {
  t.Field("weight", &PostProcessVolume::weight);
  t.Field("vignette", &PostProcessVolume::vignette);
  t.Field("vignette_intensity", &PostProcessVolume::vignette_intensity);
  t.Field("vignette_smoothness", &PostProcessVolume::vignette_smoothness);
  t.Field("vignette_color", &PostProcessVolume::vignette_color);
  t.Field("grain", &PostProcessVolume::grain);
  t.Field("grain_intensity", &PostProcessVolume::grain_intensity);
  t.Field("grain_size", &PostProcessVolume::grain_size);
  t.Field("color_grading", &PostProcessVolume::color_grading);
  t.Field("color_filter", &PostProcessVolume::color_filter);
  t.Field("color_lift", &PostProcessVolume::color_lift);
}

PostProcessVolume::~PostProcessVolume() { RenderLists::post_volumes.Remove(this); }

const PostProcessVolume* PostProcessVolume::Current() {
  if (!PostProcessLayer::AnyEnabled() || RenderLists::post_volumes.empty()) return nullptr;
  return RenderLists::post_volumes.items().front();
}

void PostProcessVolume::OnEnable() { RenderLists::post_volumes.Add(this); }
void PostProcessVolume::OnDisable() { RenderLists::post_volumes.Remove(this); }

}  // namespace engine
