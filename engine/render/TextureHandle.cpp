/*
 * Swaps in a new texture, then destroys the old.
 */
#include "engine/render/TextureHandle.h"

#include <SDL.h>

namespace engine {

void TextureHandle::Reset(SDL_Texture* t) {
  SDL_Texture* old = std::exchange(t_, t);
  // Resetting to the held texture keeps it.
  if (old && old != t) SDL_DestroyTexture(old);
}

}  // namespace engine
