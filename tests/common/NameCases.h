// Projects whose files have names beyond ASCII in every role (project and its folder, companion
// file, the template it names, the cover picture by a relative and by an absolute path) and
// folders of the module, under the code pages 1252, 932 and 65001, for the tests through the
// module and through the tool.
// Names are written as the file system holds them (UTF-8); the project's text is in the code
// page, as the system that wrote it had it.
#pragma once

#include "filter/ProjectReader.h"

#include <cstring>
#include <iconv.h>
#include <string>
#include <utility>
#include <vector>

namespace namecases {

struct NameCase {
    const char *what;
    // SLEEVIO_CODEPAGE and iconv's name of that code page.
    const char *codePage;
    const char *charset;
    // Below the test's folder: the project's folder and the project's name without its extension;
    // the template the companion file names.
    const char *folder;
    const char *project;
    const char *templatePath;
    // The cover picture, below the project's folder; named in the project by its path from
    // there, or by its full path.
    const char *cover;
    bool absoluteCover;
    const char *title;
};

// "表" (0x95 0x5C) and "ソ" (0x83 0x5C) end in a backslash byte in code page 932, "ポ"
// (0x83 0x7C) in a bar.
inline const std::vector<NameCase> &NameCases() {
    static const std::vector<NameCase> cases = {
        {"1252, relative cover", "1252", "CP1252", "Disques/Été à Noël", "Café",
         "Modèles/Pochette Ü.nel", "Images/Façade ½.jpg", false, "Été"},
        {"1252, absolute cover", "1252", "CP1252", "Ærø/Crème brûlée", "Ñandú",
         "Modèles/Étiquette.nel", "Façade.jpg", true, "Señor"},
        {"932, relative cover", "932", "CP932", "予定表/ソフト", "予定表", "表ポ/ソ.nel",
         "表紙/ポスター.jpg", false, "予定表"},
        {"932, absolute cover", "932", "CP932", "ソ表/ポ", "表ソポ", "テンプレート表/表.nel",
         "ソ/表.jpg", true, "ソポ"},
        {"65001, relative cover", "65001", "UTF-8", "Ελληνικά/表", "Łódź 予定", "Шаблоны/表.nel",
         "Обложка/ソ.jpg", false, "Żółć 表"},
        {"65001, absolute cover", "65001", "UTF-8", "Ünïcödé/ポ", "Ærø", "Ünïcödé/表 ソ.nel",
         "ポ.jpg", true, "Ünï"},
    };
    return cases;
}

// A folder the filter module is copied into, with its default template beside it.
struct ModuleFolder {
    const char *codePage;
    const char *folder;
    // Whether the code page can name the folder; if not, the import fails.
    bool holds;
};

inline const std::vector<ModuleFolder> &ModuleFolders() {
    static const std::vector<ModuleFolder> folders = {
        {"1252", "josé/Modules", true}, {"932", "表ソ/ポ", true}, {"65001", "josé/表ソ", true},
        {"932", "josé", false},         {"1252", "表", false},
    };
    return folders;
}

// text (UTF-8) in another character set; empty when it cannot hold the text.
inline std::string Recode(const std::string &text, const char *to, const char *from = "UTF-8") {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string out(text.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(text.data());
    size_t inLeft = text.size();
    char *at = &out[0];
    size_t outLeft = out.size();
    const bool done = iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    out.resize(done ? out.size() - outLeft : 0);
    return out;
}

inline std::u16string Utf16(const std::string &utf8) {
    const std::string bytes = Recode(utf8, "UTF-16LE");
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    return units;
}

// The template every case names: the title and the cover placeholders.
const char kTemplateRecords[] = "2201 wchars \"#TXT_TITLE\"\n67 wtext \"#JPG_COVER1.JPG\" hex 01\n";
const char kCoverBytes[] = "\xff\xd8\xff\xe0 cover \xff\xd9";

// The files of a case below root (UTF-8 names, relative to root) with their bytes; the
// template, to be built from kTemplateRecords, goes to templatePath.
struct CaseFiles {
    std::string project;
    std::string templatePath;
    std::vector<std::pair<std::string, std::string>> files;
};

inline CaseFiles FilesOf(const NameCase &c, const std::string &root) {
    CaseFiles files;
    const std::string folder = std::string(c.folder) + "/";
    files.project = root + "/" + folder + c.project + kProjectExtension;
    files.templatePath = root + "/" + c.templatePath;
    const std::string cover = c.absoluteCover ? root + "/" + folder + c.cover : c.cover;
    const std::string toc = "TITLE \"" + std::string(c.title) + "\"\r\nNAME \"x\"\r\nCOVERBMP " +
                            cover + "\r\nINDEX AT 00:00:00 \"" + c.title + "\"\r\n";
    files.files.push_back({folder + c.project + kProjectExtension, Recode(toc, c.charset)});
    files.files.push_back({folder + c.project + kCompanionExtension,
                           "<?TOLVASleevioImportFilter version \"1.0\" ?>\r\n<SleevioProject>"
                           "<NelTemplate path=\"" +
                               files.templatePath + "\"/></SleevioProject>\r\n"});
    files.files.push_back({folder + c.cover, std::string(kCoverBytes, sizeof kCoverBytes - 1)});
    return files;
}

} // namespace namecases
