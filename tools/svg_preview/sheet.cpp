/*
 * Rasterises SVG files through SDL2_image and composes them into one PNG sheet. RenderSvg turns a
 * path into a Picture that owns its surface; WriteSheet groups pictures into cells, has Layout
 * place the cells in rows, then paints background, pictures and frames in that order before
 * saving. Surfaces are converted to RGBA32 on loading, the format the sheet is also created in. A
 * Picture without a surface is how RenderSvg reports failure, and WriteSheet reads the surface of
 * each picture it is given, so callers must drop failed ones first.
 */
#include "sheet.hpp"

#include "options.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace svg_preview {

// The exchange leaves the source with a null surface, so only the new owner's destructor frees it.
Picture::Picture(Picture&& other) noexcept
    : path(std::move(other.path)), surface(std::exchange(other.surface, nullptr)), onto_previous(other.onto_previous) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        // The old surface must go before the pointer is overwritten, or it would leak.
        if (surface) SDL_FreeSurface(surface);
        path = std::move(other.path);
        surface = std::exchange(other.surface, nullptr);
        onto_previous = other.onto_previous;
    }
    return *this;
}

Picture::~Picture() {
    if (surface) SDL_FreeSurface(surface);
}

namespace {

// Returns a new surface that the caller must free, or null on failure. A width and height of 0 ask
// SDL2_image for the SVG's own size. The stream is closed here because the loader leaves it open.
SDL_Surface* LoadSized(const std::string& path, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!loaded) return nullptr;
    // One pixel format for everything, so blitting onto the sheet blends the same way for every file.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

struct Cell {
    int x = 0, y = 0, w = 0, h = 0;
};

void FillBackground(SDL_Surface* sheet, const Options& options) {
    const SDL_PixelFormat* format = sheet->format;
    // Splits 0xRRGGBB into channels: 0x1d1824 gives 0x1d, 0x18 and 0x24, with full opacity.
    const Uint32 base = SDL_MapRGBA(format, (options.background >> 16) & 0xff, (options.background >> 8) & 0xff,
                                    options.background & 0xff, 255);
    SDL_FillRect(sheet, nullptr, base);
    if (!options.checker) return;
    const Uint32 light = SDL_MapRGBA(format, 0x9a, 0x9a, 0x9a, 255);
    const Uint32 dark = SDL_MapRGBA(format, 0x6a, 0x6a, 0x6a, 255);
    const int square = 8;
    for (int y = 0; y < sheet->h; y += square) {
        for (int x = 0; x < sheet->w; x += square) {
            SDL_Rect r{x, y, square, square};
            // Parity of column plus row alternates the squares: (0,0) is dark, (8,0) and (0,8) are
            // light, (8,8) is dark again. SDL clips squares that overhang the right or bottom
            // edge.
            SDL_FillRect(sheet, &r, ((x / square + y / square) % 2) ? light : dark);
        }
    }
}

void DrawFrame(SDL_Surface* sheet, const Cell& cell) {
    const Uint32 edge = SDL_MapRGBA(sheet->format, 0x5e, 0x8f, 0x6a, 255);
    const Uint32 mark = SDL_MapRGBA(sheet->format, 0xe0, 0x50, 0x50, 255);
    // The outline lies one pixel outside the cell so that it hides no picture edge, and so needs a
    // padding of at least 1 to be visible at the sheet's border. Top and bottom are two pixels
    // longer to cover the corners.
    const SDL_Rect sides[4] = {{cell.x - 1, cell.y - 1, cell.w + 2, 1},
                               {cell.x - 1, cell.y + cell.h, cell.w + 2, 1},
                               {cell.x - 1, cell.y, 1, cell.h},
                               {cell.x + cell.w, cell.y, 1, cell.h}};
    for (const SDL_Rect& r : sides) SDL_FillRect(sheet, &r, edge);
    const int cx = cell.x + cell.w / 2;
    const int cy = cell.y + cell.h / 2;
    const SDL_Rect cross[2] = {{cx - 4, cy, 9, 1}, {cx, cy - 4, 1, 9}};
    for (const SDL_Rect& r : cross) SDL_FillRect(sheet, &r, mark);
}

// Places cells left to right and wraps at the sheet width or the column count.
std::vector<Cell> Layout(const std::vector<std::pair<int, int>>& sizes, const Options& options, int& width,
                         int& height) {
    std::vector<Cell> cells;
    const int pad = options.padding;
    int x = pad, y = pad, row_height = 0, in_row = 0;
    width = 0;
    for (const auto& [w, h] : sizes) {
        // A column count, when set, overrides wrapping by width. With padding 12, width 1800 and
        // cells 600 wide, x runs 12, 624, 1236; the third would need 1236 + 600 + 12 = 1848, so it
        // wraps. Requiring in_row > 0 lets an oversized cell stand alone in its row instead of
        // leaving an empty row before it.
        const bool full = options.columns > 0 ? in_row >= options.columns : (in_row > 0 && x + w + pad > options.sheet_width);
        if (full) {
            y += row_height + pad;
            x = pad;
            row_height = 0;
            in_row = 0;
        }
        cells.push_back({x, y, w, h});
        x += w + pad;
        // x already includes the padding after the cell, so the widest row brings its right margin
        // with it.
        width = std::max(width, x);
        row_height = std::max(row_height, h);
        ++in_row;
    }
    // The loop adds a row's height only when the next row starts, so the last row is added here.
    height = y + row_height + pad;
    return cells;
}

}  // namespace

Picture RenderSvg(const std::string& path, float scale) {
    Picture picture;
    picture.path = path;
    SDL_Surface* native = LoadSized(path, 0, 0);
    if (!native) {
        std::fprintf(stderr, "porcelain-svg-preview: cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return picture;
    }
    // At scale 1 the size probe is already the final picture, which saves a second load.
    if (scale == 1.0f) {
        picture.surface = native;
        return picture;
    }
    // The SVG is rasterised again at the target size rather than stretching pixels, which keeps
    // edges sharp. The minimum of 1 matters: 24 x 0.01 rounds to 0, which LoadSized would take as
    // a request for the native size.
    const int w = std::max(1, static_cast<int>(std::lround(native->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(native->h * scale)));
    SDL_FreeSurface(native);
    picture.surface = LoadSized(path, w, h);
    if (!picture.surface) {
        std::fprintf(stderr, "porcelain-svg-preview: cannot raster %s at %dx%d: %s\n", path.c_str(), w, h,
                     IMG_GetError());
    }
    return picture;
}

bool WriteSheet(const std::vector<Picture>& pictures, const Options& options) {
    // Cells: a picture drawn onto the previous one widens that cell instead of opening a new one.
    std::vector<std::pair<int, int>> sizes;
    // For each picture, the index of its cell; overlaid pictures repeat the index before them. A
    // 100x50 picture with an 80x60 one on top shares a single 100x60 cell.
    std::vector<std::size_t> cell_of;
    for (const Picture& p : pictures) {
        if (p.onto_previous && !sizes.empty()) {
            sizes.back().first = std::max(sizes.back().first, p.surface->w);
            sizes.back().second = std::max(sizes.back().second, p.surface->h);
        } else {
            sizes.emplace_back(p.surface->w, p.surface->h);
        }
        cell_of.push_back(sizes.size() - 1);
    }
    // A single plain picture is written as it is, so its PNG keeps the SVG's transparency.
    const bool bare = sizes.size() == 1 && !options.frame && !options.checker;
    Options layout_options = options;
    // Without padding the sheet is exactly as large as its one cell.
    if (bare) layout_options.padding = 0;
    int width = 0, height = 0;
    std::vector<Cell> cells = Layout(sizes, layout_options, width, height);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "porcelain-svg-preview: cannot make a %dx%d sheet: %s\n", width, height, SDL_GetError());
        return false;
    }
    if (bare) SDL_FillRect(sheet, nullptr, 0);
    else FillBackground(sheet, options);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Cell& cell = cells[cell_of[i]];
        SDL_Surface* source = pictures[i].surface;
        // Blending onto a transparent sheet would darken half-transparent colours, so the first
        // bare picture is copied with its alpha unchanged. Later ones blend over it.
        SDL_SetSurfaceBlendMode(source, (bare && i == 0) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Pictures sharing a cell align at its top left corner, not at their centres.
        SDL_Rect target{cell.x, cell.y, source->w, source->h};
        SDL_BlitSurface(source, nullptr, sheet, &target);
    }
    // Frames come last so that no picture covers the centre mark.
    if (options.frame) {
        for (const Cell& cell : cells) DrawFrame(sheet, cell);
    }
    const bool saved = IMG_SavePNG(sheet, options.output.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "porcelain-svg-preview: cannot write %s: %s\n", options.output.c_str(), IMG_GetError());
    SDL_FreeSurface(sheet);
    return saved;
}

}  // namespace svg_preview
