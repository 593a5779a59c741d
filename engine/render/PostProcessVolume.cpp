/*
 * Registers the volume's settings by name and keeps RenderLists::post_volumes in step with
 * enabling. RenderSystem asks Current() whenever it draws or prefetches the world and reads the
 * fields straight from the volume it gets, so changing one needs no call here.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/data/Reflect.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/RenderLists.h"

namespace engine {

PORCELAIN_COMPONENT(PostProcessVolume) {
  t.Field("weight", &PostProcessVolume::weight, "0..1, scales every effect");
  t.Field("vignette", &PostProcessVolume::vignette, "darken the corners");
  t.Field("vignette_intensity", &PostProcessVolume::vignette_intensity, "darkness at the corners, 0..1");
  t.Field("vignette_smoothness", &PostProcessVolume::vignette_smoothness,
          "0 (hard edge) .. 1 (gradual from the centre)");
  t.Field("vignette_color", &PostProcessVolume::vignette_color, "the colour the corners darken to");
  t.Field("grain", &PostProcessVolume::grain, "lay film grain over the picture");
  t.Field("grain_intensity", &PostProcessVolume::grain_intensity,
          "0..1: the darkest a grain speck gets (it is multiplied in)");
  // PostTexture scales this by frame height / 720: size 2 on a frame 1080 pixels high gives cells
  // of 3 pixels.
  t.Field("grain_size", &PostProcessVolume::grain_size, "grain cell size in 1280x720 pixels (1..4)");
  t.Field("color_grading", &PostProcessVolume::color_grading, "apply color_filter and color_lift");
  t.Field("color_filter", &PostProcessVolume::color_filter, "multiplied with the image");
  t.Field("color_lift", &PostProcessVolume::color_lift, "added afterwards (lifts the blacks); costs a pass when set");
}

PostProcessVolume::~PostProcessVolume() { RenderLists::post_volumes.Remove(this); }

const PostProcessVolume* PostProcessVolume::Current() {
  // The empty test also guards front() below, which needs an element.
  if (!PostProcessLayer::AnyEnabled() || RenderLists::post_volumes.empty()) return nullptr;
  // Enabling A and then B gives A; switching A off and on again puts it behind B.
  return RenderLists::post_volumes.items().front();
}

void PostProcessVolume::OnEnable() { RenderLists::post_volumes.Add(this); }
void PostProcessVolume::OnDisable() { RenderLists::post_volumes.Remove(this); }

}  // namespace engine
