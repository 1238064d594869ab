// The XML DOM and FIFOs: a FIFO named as the companion file loads as an empty document at
// once. POSIX only (Windows has no FIFOs): the Windows build leaves this file out (Tests.cmake).
#include "platform/xml.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

TEST(XmlDocument, AFifoLoadsAsAnEmptyDocumentWithoutWaitingForAWriter) {
    const testsupport::ScratchFolder folder;
    const std::string path = folder / "companion.xml";
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    auto document = platform::LoadXmlDocument(path.c_str());
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(0u, document->ChildCount());
}

} // namespace
