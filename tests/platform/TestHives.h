// The registry of one test: where the registry is kept in hive files (POSIX), a private pair of
// them for as long as the object lives; where it is the system's (Windows), nothing to do. So
// one test source runs against either.
#pragma once

#include <memory>

class TestHives {
public:
    TestHives();
    TestHives(const TestHives &) = delete;
    TestHives &operator=(const TestHives &) = delete;
    ~TestHives();

    bool IsReady() const;

private:
    struct Files;
    std::unique_ptr<Files> m_pFiles;
};
