// The texts of the inputs a converter reads, into the UTF-8 of a converted disc, and the choice
// of their code page as a project's is chosen.
#pragma once

#include "EncodingCheck.h"
#include "inputs/InputConverter.h"

#include <string>

namespace host {

// The text (in codePage) in UTF-8; false when codePage cannot read it.
bool InputTextToUtf8(const std::string &text, unsigned codePage, std::string *utf8);

// Decides the code page of a text's bytes as a project's is decided (EncodingCheck.h): given is
// the code page the user gave, 0 for none. What it says goes into said's encodingNote, notes,
// warnings and unreadableCharacters. False with the reason when the tool's own choice cannot
// read every line, or UTF-16 is damaged.
bool DecideInputEncoding(const std::string &bytes, unsigned given, bool verbose,
                         EncodingDecision *decision, ConvertedDisc *said, std::string *reason);

// Puts what DecideInputEncoding said before what the reading of the disc said.
void TakeEncodingSay(const ConvertedDisc &said, ConvertedDisc *disc);

} // namespace host
