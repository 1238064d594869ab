// Which converter reads an input: asked in turn, each judges the input's content (a folder, a
// file's text, an audio file's own signature), and the first that claims it converts it. An
// input none claims is a Sleevio project, or for the filter to judge.
#pragma once

#include "inputs/InputConverter.h"

namespace host {

// The most bytes of a text input (a cue sheet, a burner's table) the tool reads.
const size_t kMaxTextInput = 1 << 20;

// The converter of the input, or null when none claims it; disc asks for the disc converter
// (--disc), which judges no other input.
const InputConverter *ClaimingConverter(const ConverterInput &input, bool disc);

} // namespace host
