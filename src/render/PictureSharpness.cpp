// A picture fills its frame keeping its proportions, so its pixels an inch are the fewer of its
// width's and its height's over the frame's. The same picture is told apart from others by a
// hash of its bytes: an imported document holds the cover once a place it is printed, each time
// the same bytes. What is kept is bounded: kMaxPictures pictures, kMaxPlaces places each.
#include "render/PictureSharpness.h"

#include "render/Canvas.h"
#include "render/Figures.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace render {

namespace {

const size_t kMaxPictures = 100;
const size_t kMaxPlaces = 4;

// "A", "A and B", "A, B and C"; the places past those named counted.
std::string Listed(const std::vector<std::string> &places, size_t others) {
    std::string text;
    const size_t count = places.size() + (others > 0 ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += i + 1 == count ? " and " : ", ";
        text += i < places.size() ? places[i] : Number(double(others)) + " more places";
    }
    return text;
}

} // namespace

void PictureSharpness::Placed(const unsigned char *bytes, size_t size, const std::string &name,
                              bool cover, int width, int height, double frameWidth,
                              double frameHeight, const std::string &place) {
    if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return;
    const double dpi =
        kPointsPerInch * std::min(double(width) / frameWidth, double(height) / frameHeight);
    if (dpi >= kSharpDpi)
        return;
    const size_t key = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char *>(bytes), size));
    auto found = m_found.find(key);
    if (found == m_found.end()) {
        if (m_pictures.size() >= kMaxPictures) {
            m_bMore = true;
            return;
        }
        found = m_found.emplace(key, m_pictures.size()).first;
        Blurred picture;
        picture.name = name;
        picture.width = width;
        picture.height = height;
        picture.lowest = picture.highest = dpi;
        m_pictures.push_back(picture);
    }
    Blurred &picture = m_pictures[found->second];
    picture.cover = picture.cover || cover;
    picture.lowest = std::min(picture.lowest, dpi);
    picture.highest = std::max(picture.highest, dpi);
    if (std::find(picture.places.begin(), picture.places.end(), place) != picture.places.end())
        return;
    if (picture.places.size() < kMaxPlaces)
        picture.places.push_back(place);
    else
        ++picture.otherPlaces;
}

void PictureSharpness::Tell(std::vector<std::string> *warnings,
                            std::vector<std::string> *notes) const {
    for (const Blurred &picture : m_pictures) {
        // Shown as whole dpi rounded down, so that what is told below 150 never reads 150.
        const double lowest = std::floor(picture.lowest);
        const double highest = std::floor(picture.highest);
        const double scale = kSharpDpi / picture.lowest;
        const std::string sentence =
            (picture.cover ? std::string("the cover picture") : "the picture " + picture.name) +
            " is " + Number(lowest) +
            (highest > lowest ? " to " + Number(highest) + " dpi at its printed sizes on "
                              : std::string(" dpi at its printed size on ")) +
            Listed(picture.places, picture.otherPlaces) + "; " + Number(kSharpDpi) +
            " dpi or more prints sharp: a " + (picture.cover ? "cover" : "picture") + " of " +
            Number(std::ceil(picture.width * scale)) + " x " +
            Number(std::ceil(picture.height * scale)) + " pixels or more";
        (picture.cover ? warnings : notes)->push_back(sentence);
    }
    if (m_bMore)
        notes->push_back("more pictures than the " + Number(double(kMaxPictures)) +
                         " named are below " + Number(kSharpDpi) + " dpi at their printed sizes");
}

} // namespace render
