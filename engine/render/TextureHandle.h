#pragma once
/// An SDL texture owned by its handle: destroyed when the handle is destroyed, reset or assigned another.
/// Move-only. A texture whose renderer is already gone was freed by SDL: let go of it with Release().
#include <utility>

struct SDL_Texture;

namespace engine {

class TextureHandle {
 public:
  TextureHandle() = default;
  explicit TextureHandle(SDL_Texture* t) : t_(t) {}
  ~TextureHandle() { Reset(); }
  TextureHandle(TextureHandle&& o) noexcept : t_(o.Release()) {}
  TextureHandle& operator=(TextureHandle&& o) noexcept {
    if (this != &o) Reset(o.Release());
    return *this;
  }
  TextureHandle(const TextureHandle&) = delete;
  TextureHandle& operator=(const TextureHandle&) = delete;

  SDL_Texture* get() const { return t_; }
  explicit operator bool() const { return t_ != nullptr; }
  /// Destroys the texture held (if any) and holds t.
  void Reset(SDL_Texture* t = nullptr);
  /// Gives the texture up without destroying it.
  [[nodiscard]] SDL_Texture* Release() { return std::exchange(t_, nullptr); }

 private:
  SDL_Texture* t_ = nullptr;
};

}  // namespace engine
