/*
 * Turns the command line into the Options that drive the rendering, or into nothing when the
 * program should not go on. Options are handled in one pass while other words are collected in
 * order; only then is the first word taken as the output and the rest as inputs. The value parsers
 * write their result only on success, so a refused value leaves the default in place. Messages go
 * to stderr, and asking for help also yields nothing.
 */
#include "options.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace svg_preview {
namespace {

void PrintUsage() {
    std::fputs(
        "usage: porcelain-svg-preview [options] out.png a.svg [b.svg ...]\n"
        "  one input: that picture as a PNG (transparent unless --frame or --checker); several: a contact sheet\n"
        "  +b.svg        draw b.svg over the previous picture's cell instead of a new one\n"
        "  --scale S     raster at S times the viewBox size (the game shows sprites at about 1.35)\n"
        "  --bg RRGGBB   background colour (default 1d1824)\n"
        "  --checker     checkerboard background\n"
        "  --stack       draw every input over the first, in order (overlays on a figure)\n"
        "  --frame       outline each box and mark its centre\n"
        "  --cols N      at most N cells per row\n"
        "  --width W     wrap rows at W pixels (default 1800)\n"
        "  --pad P       spacing in pixels (default 12)\n",
        stderr);
}

// The whole text must be a number above 0 and at most 64. Writing the lower bound as a negated
// comparison also refuses NaN, for which every ordering comparison is false.
bool ParseFloat(const char* text, float& out) {
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0f) || value > 64.0f) return false;
    out = value;
    return true;
}

// Text too large for long comes back from strtol as its limit, which lies outside the ranges the
// callers give, so it is refused before the cast to int.
bool ParseInt(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseColour(const char* text, unsigned& out) {
    std::string_view view(text);
    if (!view.empty() && view.front() == '#') view.remove_prefix(1);
    if (view.size() != 6) return false;
    unsigned value = 0;
    for (const char c : view) {
        // Makes room for the next hex digit: "1d" gives 1, then 1 * 16 + 13 = 29.
        value <<= 4;
        if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
        else return false;
    }
    out = value;
    return true;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        const bool has_value = i + 1 < argc;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return std::nullopt;
        } else if (arg == "--checker") {
            options.checker = true;
        } else if (arg == "--stack") {
            options.stack = true;
        } else if (arg == "--frame") {
            options.frame = true;
        } else if (arg == "--scale") {
            // Testing has_value first keeps the index from stepping past the last argument.
            ok = has_value && ParseFloat(argv[++i], options.scale);
        } else if (arg == "--bg") {
            ok = has_value && ParseColour(argv[++i], options.background);
        } else if (arg == "--cols") {
            ok = has_value && ParseInt(argv[++i], 1, 1000, options.columns);
        } else if (arg == "--width") {
            ok = has_value && ParseInt(argv[++i], 16, 16384, options.sheet_width);
        } else if (arg == "--pad") {
            ok = has_value && ParseInt(argv[++i], 0, 512, options.padding);
        } else if (arg.size() > 1 && arg.front() == '-') {
            // A lone "-" does not come here; it is kept as a file name.
            std::fprintf(stderr, "porcelain-svg-preview: unknown option %s\n", argv[i]);
            PrintUsage();
            return std::nullopt;
        } else {
            positional.emplace_back(arg);
        }
        if (!ok) {
            // After a refused value i stands on that value, so the option's name is one back; with
            // no value i never moved.
            std::fprintf(stderr, "porcelain-svg-preview: %s needs a valid value\n", argv[i - (has_value ? 1 : 0)]);
            return std::nullopt;
        }
    }
    if (positional.size() < 2) {
        PrintUsage();
        return std::nullopt;
    }
    options.output = positional.front();
    for (std::size_t i = 1; i < positional.size(); ++i) {
        const std::string& arg = positional[i];
        // The first input keeps a leading "+" as part of its name, as there is nothing to draw it
        // over.
        const bool onto = arg.size() > 1 && arg.front() == '+' && !options.inputs.empty();
        options.inputs.push_back(onto ? arg.substr(1) : arg);
        // Both lists grow together, so one index serves both. For "out.png a.svg +b.svg c.svg" the
        // flags are false, true, false; with --stack they are false, true, true.
        options.onto_previous.push_back(onto || (options.stack && i > 1));
    }
    return options;
}

}  // namespace svg_preview
