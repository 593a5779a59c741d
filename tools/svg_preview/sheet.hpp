#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

namespace svg_preview {

struct Options;

/// One SVG rasterised by SDL2_image; owns its surface.
struct Picture {
    std::string path;
    SDL_Surface* surface = nullptr;
    bool onto_previous = false;  ///< shares the previous picture's cell
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    ~Picture();
};

/// Rasterises `path` at `scale` times its viewBox size; returns a picture without a surface and writes
/// the reason to stderr when SDL2_image cannot read it.
Picture RenderSvg(const std::string& path, float scale);

/// Lays the pictures out as the options ask and writes the PNG; false (with a message) on failure.
bool WriteSheet(const std::vector<Picture>& pictures, const Options& options);

}  // namespace svg_preview
