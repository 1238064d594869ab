// Writes the large templates of bench/compare.sh through nel's builder: small records of 16 to
// 200 body bytes (design records, text lines holding "#TXT_TITLE", plain texts), plain, all in
// one compressed section, or plain with a few large pictures among them.
//
//     sleevio_large_template plain|section|pictures OUT.nel [MiB]
#include "BenchSupport.h"
#include "filter/Placeholders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace bench;

const uint32 kTagTextLine = 2200;
const uint32 kTagLineEnd = 2203;
const uint32 kTagDown = 1;
const uint32 kTagUp = 0;
// The design records of the default template.
const uint32 kDesignTags[] = {4010, 4020, 4021, 4030, 4040, 4050, 4051, 2100};
const uint32 kPictureCount = 4;
const size_t kPictureBytes = size_t(8) << 20;

// Eight words, matching the Next(8) in PlainText; a change of the list needs both.
const char *const kWords[] = {"Side ", "A ", "Track ", "Live ", "at ", "the ", "Hall ", "1999 "};

// A fixed seed gives the same sequence, and so the same choice of records, in every run.
class Mix {
public:
    explicit Mix(uint32 seed) : m_nState(seed) {}
    // Returns 0 to bound - 1; bound must not be zero. The low eight bits are dropped because they
    // cycle quickly. With seed 13 the first state is 1460808642, shifted 5706283, so Next(10)
    // gives 3.
    uint32 Next(uint32 bound) {
        m_nState = m_nState * 1103515245u + 12345u;
        return (m_nState >> 8) % bound;
    }

private:
    uint32 m_nState;
};

// A text line of the form the templates use: the line, its level, the text and the line end.
size_t AddTextLine(DocumentBuilder *builder, const std::u16string &text) {
    const Bytes body = TextBody(text);
    builder->Record(kTagTextLine, Bytes());
    builder->Record(kTagDown, Bytes());
    builder->Record(kTagText, body);
    builder->Record(kTagLineEnd, Bytes());
    builder->Record(kTagUp, Bytes());
    // Five records of eight bytes of tag and size, plus the one body: ten characters make 40 + 20
    // = 60. The caller adds this to its running size.
    return 5 * 8 + body.size();
}

std::u16string PlainText(Mix *mix) {
    std::u16string text;
    // 8 to 100 characters, thus 16 to 200 body bytes. Whole words are added until the length is
    // reached, then the excess is cut.
    const uint32 length = 8 + mix->Next(93);
    while (text.size() < length) {
        for (const char *c = kWords[mix->Next(8)]; *c != 0; ++c)
            text.push_back(static_cast<char16_t>(*c));
    }
    text.resize(length);
    return text;
}

// The name, a 16-bit zero that ends it, then the picture's bytes. Number 0 gives "photo1.jpg"; the
// single digit holds for numbers up to 8. The seed differs by number, so the pictures do too.
Bytes PictureBody(uint32 number) {
    std::u16string name = u"photo";
    name.push_back(static_cast<char16_t>(u'1' + number));
    name += u".jpg";
    Bytes body = TextBody(name);
    body.push_back(0);
    body.push_back(0);
    const Bytes picture = Filler(kPictureBytes, 100 + number);
    body.insert(body.end(), picture.begin(), picture.end());
    return body;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s plain|section|pictures OUT.nel [MiB]\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    if (kind != "plain" && kind != "section" && kind != "pictures") {
        std::fprintf(stderr, "%s: unknown kind %s\n", argv[0], argv[1]);
        return 2;
    }
    const size_t target = size_t(argc == 4 ? std::atoi(argv[3]) : 200) << 20;
    const Bytes filler = Filler(size_t(1) << 20, 7);
    Mix mix(13);
    DocumentBuilder builder;
    if (kind == "section")
        builder.BeginSection();
    // Divides the target into one part more than there are pictures: at 200 MiB one falls due at
    // 40, 80, 120 and 160 MiB. The pictures' own bytes count, so a 10 MiB target is already full
    // after the first.
    const size_t pictureEvery = target / (kPictureCount + 1);
    uint32 pictures = 0;
    // Counts record bytes before compression, so a section's file comes out smaller than the
    // target. The last record may overshoot it.
    for (size_t written = 0; written < target;) {
        if (kind == "pictures" && written >= (pictures + 1) * pictureEvery &&
            pictures < kPictureCount) {
            const Bytes body = PictureBody(pictures++);
            builder.Record(kTagPicture, body);
            written += 8 + body.size();
            continue;
        }
        // Of ten values, six give a design record, two the title key and two a plain text.
        const uint32 pick = mix.Next(10);
        if (pick < 6) {
            const size_t size = 16 + mix.Next(185);
            // 16 to 200 bytes, from an offset that keeps the slice within the filler.
            const size_t at = mix.Next(static_cast<uint32>(filler.size() - size));
            builder.Record(kDesignTags[mix.Next(8)],
                           Bytes(filler.begin() + long(at), filler.begin() + long(at + size)));
            written += 8 + size;
        } else if (pick < 8) {
            written += AddTextLine(&builder, kTitleKey);
        } else {
            written += AddTextLine(&builder, PlainText(&mix));
        }
    }
    if (kind == "section")
        builder.EndSection();
    const Bytes document = builder.Finish();
    // A failed build leaves the document empty; the output is then not opened, so an existing file
    // is not truncated.
    std::FILE *out = document.empty() ? nullptr : std::fopen(argv[2], "wb");
    const bool written =
        out != nullptr && std::fwrite(document.data(), 1, document.size(), out) == document.size();
    // The close is tested before the write's result, so the file is closed even after a short
    // write.
    if (out == nullptr || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: %s: cannot be written\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
