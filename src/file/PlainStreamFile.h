// The stream files whose reads, writes and state questions are VkStreamFile's own: a caller that
// knows it has one may call those directly, without a virtual call each.
#pragma once

class VkFile;
class VkStreamFile;

// file as such a stream file (a VkDiskFile or a VkOleStream), or null.
VkStreamFile *AsPlainStreamFile(VkFile *file);
