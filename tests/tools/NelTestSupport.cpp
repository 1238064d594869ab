// Helpers of the nel tests.
#include "NelTestSupport.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace neltest {

bool Build(const std::string &text, Bytes *bytes, std::string *error) {
    nel::Document document;
    return nel::ParseText(text, "test", NEL_FIXTURES_DIR, &document, error) &&
           nel::BuildDocument(document, bytes, error);
}

Bytes BuildOrFail(const std::string &text) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(Build(text, &bytes, &error)) << error;
    return bytes;
}

bool Dump(const Bytes &bytes, bool json, std::string *out, std::string *error) {
    TempFile file(std::string(bytes.begin(), bytes.end()));
    nel::DumpOptions options;
    options.json = json;
    return nel::DumpFile(file.Path(), options, out, error);
}

std::string DumpOrFail(const Bytes &bytes, bool json) {
    std::string out;
    std::string error;
    EXPECT_TRUE(Dump(bytes, json, &out, &error)) << error;
    return out;
}

std::string FixturePath(const std::string &name) {
    return std::string(NEL_FIXTURES_DIR) + "/" + name;
}

std::string ReadText(const std::string &path) {
    std::string text;
    FILE *file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;)
        text += char(c);
    if (file != nullptr)
        std::fclose(file);
    return text;
}

TempFile::TempFile(const std::string &content) {
    EXPECT_TRUE(platform::CreateTempFile(platform::TempDirectory(), "nel", &m_sPath));
    FILE *file = std::fopen(m_sPath.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

TempFile::~TempFile() {
    std::remove(m_sPath.c_str());
}

} // namespace neltest
