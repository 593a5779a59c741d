#pragma once

#include <optional>
#include <string>
#include <vector>

namespace svg_preview {

/// How the preview is laid out; filled from the command line.
struct Options {
    std::string output;              ///< PNG file written
    std::vector<std::string> inputs; ///< SVG files, drawn in this order
    std::vector<bool> onto_previous; ///< per input: drawn over the previous input's cell ("+file.svg")
    float scale = 1.0f;              ///< raster size = viewBox size x scale
    unsigned background = 0x1d1824;  ///< 0xRRGGBB behind the pictures
    bool checker = false;            ///< checkerboard background instead (shows transparency)
    bool stack = false;              ///< draw all inputs on top of one another in one cell
    bool frame = false;              ///< outline each picture's box and mark its centre (the pivot)
    int columns = 0;                 ///< start a new row after this many cells (0: wrap by width)
    int sheet_width = 1800;          ///< wrap rows wider than this many pixels
    int padding = 12;                ///< space between and around cells, in pixels
};

/// Parses argv; returns nothing and writes a message (or the usage) to stderr when the line is unusable.
std::optional<Options> ParseOptions(int argc, char** argv);

}  // namespace svg_preview
