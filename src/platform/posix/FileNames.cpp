// The names of files on POSIX: an ANSI path goes to UTF-16 in the ANSI code page's own
// conversion and from there to the character set of the system's names (the locale's, UTF-8
// when the locale says nothing else), so that one code page rule holds for texts and paths
// alike. Code page 65001 under UTF-8 names is the identity. Opening by name converts first.
#include "platform/files.h"

#include "platform/posix/TextSettings.h"
#include "platform/text.h"

#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <new>

namespace platform {

namespace {

const char kUtf8[] = "UTF-8";
const char kUtf16[] = "UTF-16LE";
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The character set of the system's file names: that of the locale the C library would pick
// (LC_ALL, else LC_CTYPE, else LANG). The C and POSIX locales, and a locale that is not
// installed, say nothing about names: Linux names files in UTF-8 then.
std::string CharsetOfLocale(const char *setting) {
    if (setting == nullptr)
        return kUtf8;
    const locale_t locale = newlocale(LC_CTYPE_MASK, setting, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return kUtf8;
    std::string charset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    if (charset.empty() || charset == "ANSI_X3.4-1968")
        return kUtf8;
    return charset;
}

// The character set of the names and iconv's descriptors to and from it, per thread as the
// text services keep theirs. The locale's variables are read again only after a reread of the
// text settings, and the character set found again only when they changed: making a locale, and
// opening a descriptor, cost more than the conversion of a path.
class NameConverters {
public:
    NameConverters() = default;
    NameConverters(const NameConverters &) = delete;
    NameConverters &operator=(const NameConverters &) = delete;
    ~NameConverters() { Close(); }

    const std::string &Charset() {
        const uint32 generation = TextSettingsGeneration();
        if (generation == m_nGeneration)
            return m_sCharset;
        m_nGeneration = generation;
        const char *setting = nullptr;
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char *value = std::getenv(name);
            if (value != nullptr && value[0] != 0) {
                setting = value;
                break;
            }
        }
        const std::string current = setting != nullptr ? setting : "";
        if (!m_bKnown || current != m_sSetting) {
            Close();
            m_sCharset = CharsetOfLocale(setting);
            m_sSetting = current;
            m_bKnown = true;
        }
        return m_sCharset;
    }

    // The descriptor from UTF-16LE to the names' character set, or back, in its initial shift
    // state; kNoConverter when iconv has none. Charset() is asked first.
    iconv_t ToNames() { return Ready(&m_toNames, m_sCharset.c_str(), kUtf16); }
    iconv_t FromNames() { return Ready(&m_fromNames, kUtf16, m_sCharset.c_str()); }

private:
    static iconv_t Ready(iconv_t *cd, const char *to, const char *from) {
        if (*cd == kNoConverter)
            *cd = iconv_open(to, from);
        if (*cd != kNoConverter)
            iconv(*cd, nullptr, nullptr, nullptr, nullptr);
        return *cd;
    }

    void Close() {
        for (iconv_t *cd : {&m_toNames, &m_fromNames}) {
            if (*cd != kNoConverter)
                iconv_close(*cd);
            *cd = kNoConverter;
        }
    }

    uint32 m_nGeneration = 0;
    bool m_bKnown = false;
    std::string m_sSetting;
    std::string m_sCharset;
    iconv_t m_toNames = kNoConverter;
    iconv_t m_fromNames = kNoConverter;
};

thread_local NameConverters t_names;

bool IsIdentity(const std::string &charset) {
    return AnsiCodePage() == kCodePageUtf8 && charset == kUtf8;
}

// All of input through the descriptor; false on anything either side cannot hold.
bool Recode(iconv_t cd, const char *input, size_t length, std::string *output) {
    if (cd == kNoConverter)
        return false;
    bool done = false;
    try {
        output->assign(length * 4 + 8, '\0');
        char *in = const_cast<char *>(input);
        size_t inLeft = length;
        char *out = &(*output)[0];
        size_t outLeft = output->size();
        done = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
               iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
        output->resize(done ? output->size() - outLeft : 0);
    } catch (const std::bad_alloc &) {
        output->clear();
    }
    return done;
}

bool HasZero(const std::string &text) {
    return text.find('\0') != std::string::npos;
}

// The system's name of an ANSI path, in the names' character set (asked for first). Allocation
// failures reach the public functions below, which answer them with false.
bool NameOfPath(const char *path, std::string *name) {
    std::u16string units;
    std::string bytes;
    if (!AnsiToWide(path, std::strlen(path), &units))
        return false;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return Recode(t_names.ToNames(), bytes.data(), bytes.size(), name) && !HasZero(*name);
}

} // namespace

bool SystemFileName(const char *path, std::string *name) {
    if (name == nullptr)
        return false;
    name->clear();
    if (path == nullptr)
        return false;
    try {
        if (IsIdentity(t_names.Charset())) {
            name->assign(path);
            return true;
        }
        return NameOfPath(path, name);
    } catch (const std::bad_alloc &) {
        name->clear();
        return false;
    }
}

bool AnsiFileName(const char *name, std::string *path) {
    if (path == nullptr)
        return false;
    path->clear();
    if (name == nullptr)
        return false;
    try {
        if (IsIdentity(t_names.Charset())) {
            path->assign(name);
            return true;
        }
        std::string bytes;
        if (!Recode(t_names.FromNames(), name, std::strlen(name), &bytes))
            return false;
        std::u16string units;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<uint8>(bytes[i]) |
                                           static_cast<uint8>(bytes[i + 1]) << 8);
        std::string ansi;
        std::string back;
        // A code page may give two characters one byte sequence; such a name would come back
        // as another file's, so only a name that converts back to itself is taken.
        if (!WideToAnsi(units.data(), units.size(), &ansi) || HasZero(ansi) ||
            !NameOfPath(ansi.c_str(), &back) || back != name)
            return false;
        path->swap(ansi);
        return true;
    } catch (const std::bad_alloc &) {
        path->clear();
        return false;
    }
}

std::FILE *OpenFile(const char *path, const char *mode) {
    std::string name;
    if (mode == nullptr || !SystemFileName(path, &name))
        return nullptr;
    return std::fopen(name.c_str(), mode);
}

bool OpenFileBuffer(std::fstream *file, const char *path, std::ios_base::openmode mode) {
    if (file == nullptr)
        return false;
    std::string name;
    if (!SystemFileName(path, &name)) {
        file->setstate(std::ios_base::failbit);
        return false;
    }
    file->open(name.c_str(), mode);
    return file->is_open() && !file->fail();
}

} // namespace platform
