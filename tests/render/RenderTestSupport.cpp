// Helpers of the renderer's tests.
#include "RenderTestSupport.h"

#include "NelBuild.h"
#include "NelText.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

namespace rendertest {

namespace {

// Collects what the renderer writes into a Rendering that it does not own and that must outlive
// it. Both calls always return true, so the sink never reports a failure.
class StringSink : public render::OutputSink {
public:
    explicit StringSink(Rendering *rendering) : m_pRendering(rendering) {}
    bool BeginPage(int) override {
        m_pRendering->pages.emplace_back();
        return true;
    }
    bool Write(const unsigned char *data, size_t size) override {
        m_pRendering->bytes.append(reinterpret_cast<const char *>(data), size);
        // Bytes go to the page begun last as well as to the whole. Output written before any
        // BeginPage is found in bytes alone, and pages stays empty if no page is ever begun.
        if (!m_pRendering->pages.empty())
            m_pRendering->pages.back().append(reinterpret_cast<const char *>(data), size);
        return true;
    }

private:
    Rendering *m_pRendering;
};

struct PngSource {
    const std::string *bytes;
    // Never exceeds the size of bytes, which keeps the unsigned subtraction in ReadPng from
    // wrapping round.
    size_t at;
};

cairo_status_t ReadPng(void *closure, unsigned char *data, unsigned int length) {
    PngSource *source = static_cast<PngSource *>(closure);
    // Cairo expects exactly length bytes or an error, so a string that ends early is a read error
    // and not a short read.
    if (source->bytes->size() - source->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::copy_n(source->bytes->data() + source->at, length, data);
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string JpegOfTwoHalves(int width, int height, Rgb left, Rgb right, bool cmyk) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be set before the compressor is created, which already reports
    // through it. The standard one ends the process on a fatal error, so no call below is checked.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Given a null buffer and a size of 0, libjpeg allocates the memory itself and leaves it to
    // the caller to free. Both values are final only after jpeg_finish_compress.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    const int components = cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space, which therefore has to be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Inverted CMYK of an RGB colour, black left out: C' = 255 - C = red, and K' = 255.
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    for (int x = 0; x < width; ++x) {
        // With an odd width the middle column goes to the right half: of 5 columns, 0 and 1 are
        // left and 2 to 4 right.
        const Rgb &colour = x < width / 2 ? left : right;
        JSAMPLE *pixel = &row[size_t(x) * size_t(components)];
        pixel[0] = JSAMPLE(colour.red);
        pixel[1] = JSAMPLE(colour.green);
        pixel[2] = JSAMPLE(colour.blue);
        if (cmyk)
            pixel[3] = 255;
    }
    // All rows are alike, so the one prepared above is written again until the height is reached.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char *>(buffer), size);
    std::free(buffer);
    return bytes;
}

// Encodes a real picture of 16 x 16 and overwrites only the size in its header. Each side is
// stored in two bytes, the high one first: 20000 is 0x4E20, written as 4E and 20.
std::string JpegDeclaring(int width, int height) {
    std::string bytes = JpegOfTwoHalves(16, 16, {128, 128, 128}, {128, 128, 128});
    // The baseline frame header: marker, length, precision, then height and width.
    const size_t frame = bytes.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width);
    return bytes;
}

std::string ProgressiveJpeg(int width, int height, int scans) {
    // Quantisation table 0 of ones, and one DC Huffman table of a single code (category 0).
    std::string bytes("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    bytes.append(64, '\x01');
    bytes += std::string("\xFF\xC2\x00\x0B\x08", 5) + char(height >> 8) + char(height) +
             char(width >> 8) + char(width) + std::string("\x01\x01\x11\x00", 4);
    // The length 0x14 = 20 covers itself, the table number, 16 counts and one value. The 01 is the
    // count of codes one bit long; the 16 zeros after it are the other 15 counts and the value 0.
    bytes += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(16, '\0');
    // Every scan adds the same 11 bytes: a marker of 2, a header of 8 and a single byte of coded
    // data, whatever size the frame declares.
    for (int i = 0; i < scans; ++i)
        bytes += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00\x00", 11);
    return bytes + "\xFF\xD9";
}

std::string Scratch::Build(const std::string &text, const std::string &name) const {
    nel::Document document;
    std::vector<uint8> bytes;
    std::string error;
    // The document is built only if the text parses, and either step leaves its reason in error.
    EXPECT_TRUE(nel::ParseText(text, name, Path(), &document, &error) &&
                nel::BuildDocument(document, &bytes, &error))
        << error;
    return Write(name, bytes);
}

Rendering Render(const std::string &path, const render::RenderOptions &options) {
    Rendering rendering;
    StringSink sink(&rendering);
    rendering.done =
        render::RenderDocument(path, options, &sink, &rendering.report, &rendering.error);
    return rendering;
}

Rendering RenderAs(const std::string &path, render::Format format, int page, double dpi) {
    render::RenderOptions options;
    options.format = format;
    options.page = page;
    options.dpi = dpi;
    return Render(path, options);
}

Image::Image(const std::string &png) {
    PngSource source = {&png, 0};
    cairo_surface_t *surface = cairo_image_surface_create_from_png_stream(ReadPng, &source);
    // Cairo returns a surface even on failure, with the error as its status, so it can be asked
    // and destroyed either way. A PNG that does not decode adds no pixels.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        m_nWidth = cairo_image_surface_get_width(surface);
        m_nHeight = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char *data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < m_nHeight; ++y) {
            // Rows in the surface are stride bytes apart, which may be more than their pixels
            // take. Copying just the width packs them, so that At can index by y * width + x.
            const uint32_t *row = reinterpret_cast<const uint32_t *>(data + size_t(y) * stride);
            m_pixels.insert(m_pixels.end(), row, row + m_nWidth);
        }
    }
    cairo_surface_destroy(surface);
}

Rgb Image::At(int x, int y) const {
    // No real colour is negative, so -1 marks a point outside the image, and HasInk and Blank pass
    // over it.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return {-1, -1, -1};
    const uint32_t pixel = m_pixels[size_t(y) * size_t(m_nWidth) + size_t(x)];
    return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

bool Image::HasInk(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Rgb pixel = At(x, y);
            // The corners are inclusive. Ink is a pixel whose channels average below 128:
            // 200,30,40 adds up to 270 and counts, 128,128,128 makes 384 and does not.
            if (pixel.red >= 0 && pixel.red + pixel.green + pixel.blue < 3 * 128)
                return true;
        }
    }
    return false;
}

// Stricter than the absence of ink: a single pixel of 254 is enough to fail, so a pale area can be
// neither blank nor inked. An area wholly outside the image is blank.
bool Image::Blank(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Rgb pixel = At(x, y);
            if (pixel.red >= 0 && (pixel.red < 255 || pixel.green < 255 || pixel.blue < 255))
                return false;
        }
    }
    return true;
}

std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

const char kDocumentHeader[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n";

std::string Document(const std::string &pages) {
    return kDocumentHeader + pages + "eof\n";
}

bool Near(const Rgb &a, const Rgb &b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

std::string Shown(const Rgb &colour) {
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue);
}

} // namespace rendertest
