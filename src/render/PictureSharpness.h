// The pictures of a document with fewer pixels an inch of their printed size than print sharp,
// each told once however often and wherever it is placed: the project's cover in a warning, since
// the person who renders chose it and can give a larger one, any other picture (a template's
// own, its placeholder) in a note.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

// A picture of this many pixels an inch of its printed size, or more, prints sharp.
const double kSharpDpi = 150;

class PictureSharpness {
public:
    // A picture placed on a page, drawn or on a page the output does not show: its bytes,
    // which tell it from the others; its name as shown; whether it is the project's cover; its
    // size in pixels and the size in points of the frame it fills (keeping its proportions, cut
    // at the frame's edges); where it is (the front cover, page 2, part 1).
    void Placed(const unsigned char *bytes, size_t size, const std::string &name, bool cover,
                int width, int height, double frameWidth, double frameHeight,
                const std::string &place);
    // A sentence for each picture placed below kSharpDpi, in the order they were first placed:
    // the cover's into warnings, the others' into notes.
    void Tell(std::vector<std::string> *warnings, std::vector<std::string> *notes) const;

private:
    struct Blurred {
        std::string name;
        bool cover = false;
        int width = 0, height = 0;
        double lowest = 0, highest = 0; // pixels an inch where it is placed
        std::vector<std::string> places;
        size_t otherPlaces = 0; // past those named
    };

    std::vector<Blurred> m_pictures;
    std::unordered_map<size_t, size_t> m_found; // a picture's bytes' hash: its entry
    bool m_bMore = false;                       // pictures past those kept
};

} // namespace render
