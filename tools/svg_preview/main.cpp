// porcelain-svg-preview: rasterise sprites exactly as the game does and lay them out for a look.
#include "options.hpp"
#include "sheet.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    const auto options = svg_preview::ParseOptions(argc, argv);
    if (!options) return 2;
    // With no flags SDL starts no subsystem, so neither a display nor a window is needed.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "porcelain-svg-preview: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<svg_preview::Picture> pictures;
    bool all_read = true;
    for (std::size_t i = 0; i < options->inputs.size(); ++i) {
        const std::string& path = options->inputs[i];
        svg_preview::Picture picture = svg_preview::RenderSvg(path, options->scale);
        // An overlay needs a picture beneath it; while none has been read, it takes a cell of its
        // own.
        picture.onto_previous = options->onto_previous[i] && !pictures.empty();
        if (!picture.surface) {
            all_read = false;
            // The other inputs are still drawn, but the exit code will be 1.
            continue;
        }
        std::printf("%s %dx%d\n", path.c_str(), picture.surface->w, picture.surface->h);
        pictures.push_back(std::move(picture));
    }
    bool written = false;
    if (!pictures.empty()) written = svg_preview::WriteSheet(pictures, *options);
    // Destroys the pictures while SDL is still up; left to the end of main, they would go after
    // SDL_Quit.
    pictures.clear();
    IMG_Quit();
    SDL_Quit();
    return (all_read && written) ? 0 : 1;
}
