// The XML DOM and FIFOs: a FIFO named as the companion file loads as an empty document at
// once. POSIX only (Windows has no FIFOs): the Windows build leaves this file out (Tests.cmake).
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(XmlDocument, AFifoLoadsAsAnEmptyDocumentWithoutWaitingForAWriter) {
    char directory[] = "/tmp/sleevio-xml-fifo-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(directory));
    const std::string path = std::string(directory) + "/companion.xml";
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    auto document = platform::LoadXmlDocument(path.c_str());
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(0u, document->ChildCount());
    std::remove(path.c_str());
    rmdir(directory);
}

} // namespace
