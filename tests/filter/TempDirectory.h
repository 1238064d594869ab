// A temporary directory for the filter tests' fixtures, removed with everything in it when the
// test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class TempDirectory {
public:
    TempDirectory() {
        const char *base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] != 0 ? base : "/tmp") + "/sleevio-filter-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (mkdtemp(name.data()) != nullptr)
            m_sPath = name.data();
        EXPECT_FALSE(m_sPath.empty());
    }
    ~TempDirectory() {
        for (auto it = m_aFiles.rbegin(); it != m_aFiles.rend(); ++it)
            std::remove(it->c_str());
        std::remove(m_sPath.c_str());
    }

    const std::string &Path() const { return m_sPath; }

    // Writes bytes to the file name in the directory and returns its full path.
    std::string Write(const std::string &name, const std::string &bytes) {
        const std::string path = m_sPath + "/" + name;
        FILE *file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(nullptr, file) << path;
        if (file != nullptr) {
            EXPECT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), file));
            std::fclose(file);
        }
        m_aFiles.push_back(path);
        return path;
    }

private:
    std::string m_sPath;
    std::vector<std::string> m_aFiles;
};
