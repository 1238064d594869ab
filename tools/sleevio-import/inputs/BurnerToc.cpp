// cdrdao's grammar in the parts that place a track and name it: statements are words, strings
// in double quotes (with \" and octal escapes) and braces, whatever the lines; // starts a
// comment. A time is m:s:f (75 frames to the second) or a count of samples, 588 to the frame.
// A track's INDEX 01 lies at its START (the end of its PREGAP), so that a track lasts until
// the next one's START, as players count it.
#include "inputs/BurnerToc.h"

#include "EncodingCheck.h"
#include "HostSystem.h"
#include "inputs/AudioLength.h"
#include "inputs/CoverSearch.h"
#include "inputs/InputText.h"

#include <cstdio>
#include <filesystem>

namespace host {

namespace {

const CueFrames kSamplesPerFrame = 588;

struct Token {
    enum Kind { kWord, kString, kOpen, kClose, kEnd } kind = kEnd;
    std::string text;
    size_t line = 0;
};

class Tokens {
public:
    explicit Tokens(const std::string &text) : m_sText(text) {}

    bool Next(Token *token, std::string *error) {
        SkipSpace();
        token->line = m_nLine;
        token->text.clear();
        if (m_nAt >= m_sText.size()) {
            token->kind = Token::kEnd;
            return true;
        }
        const char c = m_sText[m_nAt];
        if (c == '{' || c == '}') {
            token->kind = c == '{' ? Token::kOpen : Token::kClose;
            ++m_nAt;
            return true;
        }
        if (c == '"')
            return ReadString(token, error);
        token->kind = Token::kWord;
        while (m_nAt < m_sText.size() && !IsSpace(m_sText[m_nAt]) && m_sText[m_nAt] != '{' &&
               m_sText[m_nAt] != '}' && m_sText[m_nAt] != '"' &&
               m_sText.compare(m_nAt, 2, "//") != 0)
            token->text += m_sText[m_nAt++];
        return true;
    }

    // The next token, left to be read again.
    bool Peek(Token *token, std::string *error) {
        const size_t at = m_nAt;
        const size_t line = m_nLine;
        const bool read = Next(token, error);
        m_nAt = at;
        m_nLine = line;
        return read;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void SkipSpace() {
        while (m_nAt < m_sText.size()) {
            if (m_sText.compare(m_nAt, 2, "//") == 0) {
                while (m_nAt < m_sText.size() && m_sText[m_nAt] != '\n')
                    ++m_nAt;
            } else if (IsSpace(m_sText[m_nAt])) {
                m_nLine += m_sText[m_nAt] == '\n' ? 1 : 0;
                ++m_nAt;
            } else {
                return;
            }
        }
    }

    bool ReadString(Token *token, std::string *error) {
        token->kind = Token::kString;
        for (++m_nAt; m_nAt < m_sText.size(); ++m_nAt) {
            const char c = m_sText[m_nAt];
            if (c == '"') {
                ++m_nAt;
                return true;
            }
            if (c == '\n')
                break;
            if (c != '\\' || m_nAt + 1 >= m_sText.size()) {
                token->text += c;
                continue;
            }
            // \ooo: three octal digits; else the character after the backslash.
            unsigned value = 0;
            size_t digits = 0;
            while (digits < 3 && m_nAt + 1 + digits < m_sText.size() &&
                   m_sText[m_nAt + 1 + digits] >= '0' && m_sText[m_nAt + 1 + digits] <= '7')
                value = value * 8 + unsigned(m_sText[m_nAt + 1 + digits++] - '0');
            token->text += digits == 3 ? static_cast<char>(value) : m_sText[m_nAt + 1];
            m_nAt += digits == 3 ? 3 : 1;
        }
        *error = "line " + std::to_string(m_nLine) + ": a string has no closing double quote";
        return false;
    }

    const std::string &m_sText;
    size_t m_nAt = 0;
    size_t m_nLine = 1;
};

std::string Upper(std::string word) {
    for (char &c : word)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return word;
}

const char *const kDiscTypes[] = {"CD_DA", "CD_ROM", "CD_ROM_XA", "CD_I"};
const char *const kTrackModes[] = {"AUDIO",       "MODE0",          "MODE1",
                                   "MODE1_RAW",   "MODE2",          "MODE2_FORM1",
                                   "MODE2_FORM2", "MODE2_FORM_MIX", "MODE2_RAW"};

bool IsOneOf(const std::string &word, const char *const *words, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (word == words[i])
            return true;
    }
    return false;
}

bool IsTrackMode(const std::string &word) {
    return IsOneOf(word, kTrackModes, sizeof kTrackModes / sizeof kTrackModes[0]);
}

// m:s:f or a count of samples; false when the word is neither.
bool ParseTime(const std::string &word, CueFrames *frames) {
    unsigned long long minutes = 0;
    unsigned seconds = 0;
    unsigned frame = 0;
    char end = 0;
    if (std::sscanf(word.c_str(), "%3llu:%2u:%2u%c", &minutes, &seconds, &frame, &end) == 3) {
        if (seconds >= 60 || frame >= kFramesPerSecond)
            return false;
        *frames = (CueFrames(minutes) * 60 + seconds) * kFramesPerSecond + frame;
        return true;
    }
    unsigned long long samples = 0;
    if (word.empty() || word.size() > 12 ||
        word.find_first_not_of("0123456789") != std::string::npos ||
        std::sscanf(word.c_str(), "%llu", &samples) != 1)
        return false;
    *frames = CueFrames(samples) / kSamplesPerFrame;
    return true;
}

struct TocTrack {
    bool audio = true;
    std::string title;
    std::string performer;
    CueFrames data = 0;        // the frames of its FILEs, SILENCE, ZERO and PREGAP
    CueFrames startOffset = 0; // where INDEX 01 lies within them
    bool lengthKnown = true;
};

class TocReader {
public:
    TocReader(const std::string &text, unsigned codePage, const TocFileLength &fileLength,
              std::string *error)
        : m_tokens(text), m_nCodePage(codePage), m_fileLength(fileLength), m_pError(error) {}

    bool Read(ConvertedDisc *disc) {
        Token token;
        while (Next(&token) && token.kind != Token::kEnd) {
            if (token.kind != Token::kWord) {
                if (token.kind == Token::kOpen && !SkipBlock())
                    return false;
                continue;
            }
            if (!Statement(Upper(token.text), token.line))
                return false;
        }
        if (!m_pError->empty())
            return false;
        disc->title = m_discTitle;
        disc->performer = m_discPerformer;
        CueFrames position = 0;
        bool placed = true;
        size_t dataTracks = 0;
        for (const TocTrack &track : m_aTracks) {
            if (!track.audio) {
                ++dataTracks;
            } else {
                ConvertedTrack converted;
                converted.title = track.title;
                converted.performer = track.performer;
                converted.start = placed ? position + track.startOffset : kUnknownFrames;
                disc->tracks.push_back(converted);
            }
            position += track.data;
            placed = placed && track.lengthKnown;
        }
        // A track lasts until the next one's INDEX 01 (DiscProjectText counts that), the last
        // audio one to the end of its data.
        for (auto track = m_aTracks.rbegin(); track != m_aTracks.rend(); ++track) {
            if (!track->audio)
                continue;
            if (track->lengthKnown)
                disc->tracks.back().length = track->data - track->startOffset;
            break;
        }
        disc->notes.insert(disc->notes.end(), m_aNotes.begin(), m_aNotes.end());
        if (dataTracks > 0)
            disc->notes.push_back(std::to_string(dataTracks) +
                                  (dataTracks == 1 ? " data track was" : " data tracks were") +
                                  " left out");
        if (disc->tracks.empty())
            return Fail(0, "the table holds no audio TRACK");
        return true;
    }

private:
    bool Fail(size_t line, const std::string &what) {
        *m_pError = (line != 0 ? "line " + std::to_string(line) + ": " : std::string()) + what;
        return false;
    }

    bool Next(Token *token) { return m_tokens.Next(token, m_pError); }

    bool Expect(Token::Kind kind, const char *what, size_t line, Token *token) {
        if (!Next(token))
            return false;
        if (token->kind != kind)
            return Fail(token->line != 0 ? token->line : line, what);
        return true;
    }

    // Past the matching close brace of an open one already read.
    bool SkipBlock() {
        Token token;
        for (int depth = 1; depth > 0;) {
            if (!Next(&token))
                return false;
            if (token.kind == Token::kEnd)
                return Fail(token.line, "a { has no closing }");
            depth += token.kind == Token::kOpen ? 1 : token.kind == Token::kClose ? -1 : 0;
        }
        return true;
    }

    bool TimeWord(size_t line, const char *what, CueFrames *frames) {
        Token token;
        if (!Expect(Token::kWord, what, line, &token))
            return false;
        if (!ParseTime(token.text, frames))
            return Fail(token.line, "\"" + ShownText(token.text, m_nCodePage) +
                                        "\" is not a time m:s:f (seconds below 60, frames below "
                                        "75) or a count of samples");
        return true;
    }

    // An optional time: read when the next token begins with a digit, which no statement does.
    bool OptionalTime(CueFrames *frames, bool *given) {
        Token token;
        if (!m_tokens.Peek(&token, m_pError))
            return false;
        *given = token.kind == Token::kWord && !token.text.empty() && token.text[0] >= '0' &&
                 token.text[0] <= '9';
        return !*given || TimeWord(token.line, "needs a time", frames);
    }

    // CD_TEXT { LANGUAGE_MAP { … } LANGUAGE 0 { TITLE "…" PERFORMER "…" … } }: language 0 only.
    bool CdText(size_t line) {
        Token token;
        if (!Expect(Token::kOpen, "CD_TEXT needs a { block }", line, &token))
            return false;
        while (true) {
            if (!Next(&token))
                return false;
            if (token.kind == Token::kClose)
                return true;
            if (token.kind == Token::kEnd)
                return Fail(token.line, "a CD_TEXT block has no closing }");
            if (token.kind == Token::kOpen) {
                if (!SkipBlock())
                    return false;
                continue;
            }
            if (Upper(token.text) != "LANGUAGE")
                continue;
            Token number;
            if (!Expect(Token::kWord, "LANGUAGE needs a number and a { block }", token.line,
                        &number) ||
                !Expect(Token::kOpen, "LANGUAGE needs a number and a { block }", token.line,
                        &token))
                return false;
            if (!Fields(number.text == "0"))
                return false;
        }
    }

    // The fields of a LANGUAGE block, whose opening brace was read; kept when keep.
    bool Fields(bool keep) {
        Token name;
        while (true) {
            if (!Next(&name))
                return false;
            if (name.kind == Token::kClose)
                return true;
            if (name.kind == Token::kEnd)
                return Fail(name.line, "a LANGUAGE block has no closing }");
            if (name.kind == Token::kOpen) {
                if (!SkipBlock())
                    return false;
                continue;
            }
            if (name.kind != Token::kWord)
                continue;
            Token value;
            if (!Next(&value))
                return false;
            if (value.kind == Token::kOpen) {
                if (!SkipBlock())
                    return false;
                continue;
            }
            if (value.kind != Token::kString)
                return Fail(value.line, Upper(name.text) + " needs a string in double quotes");
            const std::string field = Upper(name.text);
            if (!keep || (field != "TITLE" && field != "PERFORMER"))
                continue;
            std::string utf8;
            if (!InputTextToUtf8(value.text, m_nCodePage, &utf8))
                return Fail(value.line, "the text \"" + ShownText(value.text, m_nCodePage) +
                                            "\" cannot be read in " + CodePageName(m_nCodePage));
            std::string &target =
                m_aTracks.empty()
                    ? (field == "TITLE" ? m_discTitle : m_discPerformer)
                    : (field == "TITLE" ? m_aTracks.back().title : m_aTracks.back().performer);
            target = utf8;
        }
    }

    // FILE|AUDIOFILE "name" [#offset] start [length]; DATAFILE "name" [#offset] [length].
    bool File(bool audio, size_t line) {
        Token name;
        if (!Expect(Token::kString, "FILE needs a file name in double quotes", line, &name))
            return false;
        Token token;
        if (!m_tokens.Peek(&token, m_pError))
            return false;
        if (token.kind == Token::kWord && token.text.compare(0, 1, "#") == 0)
            Next(&token);
        CueFrames start = 0;
        if (audio && !TimeWord(line, "FILE needs a start time after its name", &start))
            return false;
        CueFrames length = 0;
        bool given = false;
        if (!OptionalTime(&length, &given))
            return false;
        TocTrack &track = m_aTracks.back();
        if (given) {
            track.data += length;
            return true;
        }
        // Without a length the track takes the rest of the file.
        CueFrames whole = 0;
        std::string reason;
        if (!m_fileLength(name.text, &whole, &reason) || whole < start) {
            track.lengthKnown = false;
            m_aNotes.push_back("FILE \"" + ShownText(name.text, m_nCodePage) +
                               "\" gives no length, and the file's own is not known: " +
                               (whole < start ? "it is shorter than its start" : reason));
            return true;
        }
        track.data += whole - start;
        return true;
    }

    bool Statement(const std::string &word, size_t line) {
        CueFrames frames = 0;
        bool given = false;
        if (word == "CD_TEXT")
            return CdText(line);
        if (word == "TRACK") {
            Token mode;
            if (!Expect(Token::kWord, "TRACK needs a mode (AUDIO, MODE1, ...)", line, &mode))
                return false;
            if (!IsTrackMode(Upper(mode.text)))
                return Fail(mode.line, "TRACK " + ShownText(mode.text, m_nCodePage) +
                                           ": not a track mode (AUDIO, MODE1, MODE2, ...)");
            TocTrack track;
            track.audio = Upper(mode.text) == "AUDIO";
            m_aTracks.push_back(track);
            return true;
        }
        const bool inTrack = !m_aTracks.empty();
        if (word == "FILE" || word == "AUDIOFILE" || word == "DATAFILE") {
            if (!inTrack)
                return Fail(line, word + " before any TRACK");
            return File(word != "DATAFILE", line);
        }
        if (word == "SILENCE" || word == "PREGAP") {
            if (!inTrack)
                return Fail(line, word + " before any TRACK");
            if (!TimeWord(line, "needs a length", &frames))
                return false;
            m_aTracks.back().data += frames;
            if (word == "PREGAP")
                m_aTracks.back().startOffset = m_aTracks.back().data;
            return true;
        }
        if (word == "ZERO") {
            if (!inTrack)
                return Fail(line, "ZERO before any TRACK");
            // ZERO [data mode] [sub-channel mode] length
            Token token;
            while (m_tokens.Peek(&token, m_pError) && token.kind == Token::kWord &&
                   !ParseTime(token.text, &frames))
                Next(&token);
            if (!TimeWord(line, "ZERO needs a length", &frames))
                return false;
            m_aTracks.back().data += frames;
            return true;
        }
        if (word == "START") {
            if (!inTrack)
                return Fail(line, "START before any TRACK");
            if (!OptionalTime(&frames, &given))
                return false;
            m_aTracks.back().startOffset = given ? frames : m_aTracks.back().data;
            return true;
        }
        if (word == "INDEX")
            return TimeWord(line, "INDEX needs a time", &frames);
        if (word == "ISRC" || word == "CATALOG") {
            Token value;
            return Expect(Token::kString, "needs a string in double quotes", line, &value);
        }
        // CD_DA, COPY, NO, PRE_EMPHASIS, TWO_CHANNEL_AUDIO, ... say nothing a project holds.
        return true;
    }

    Tokens m_tokens;
    unsigned m_nCodePage;
    const TocFileLength &m_fileLength;
    std::string *m_pError;
    std::string m_discTitle;
    std::string m_discPerformer;
    std::vector<TocTrack> m_aTracks;
    std::vector<std::string> m_aNotes;
};

} // namespace

bool IsBurnerToc(const std::string &text) {
    Tokens tokens(text);
    Token token;
    std::string error;
    if (!tokens.Next(&token, &error) || token.kind != Token::kWord)
        return false;
    std::string word = Upper(token.text);
    if (word == "CATALOG") {
        if (!tokens.Next(&token, &error) || token.kind != Token::kString ||
            !tokens.Next(&token, &error) || token.kind != Token::kWord)
            return false;
        word = Upper(token.text);
    }
    if (IsOneOf(word, kDiscTypes, sizeof kDiscTypes / sizeof kDiscTypes[0]))
        return true;
    return word == "TRACK" && tokens.Next(&token, &error) && token.kind == Token::kWord &&
           IsTrackMode(Upper(token.text));
}

bool ReadBurnerToc(const std::string &text, unsigned codePage, const TocFileLength &fileLength,
                   ConvertedDisc *disc, std::string *error) {
    *disc = ConvertedDisc();
    error->clear();
    TocReader reader(text, codePage, fileLength, error);
    return reader.Read(disc);
}

namespace {

class BurnerTocReader : public InputConverter {
public:
    const char *Kind() const override { return "burner's table of contents"; }

    bool Claims(const ConverterInput &input) const override {
        std::string text;
        std::string mark;
        std::string ignored;
        return !input.bytes.empty() &&
               TextAfterByteOrderMark(input.bytes, &text, &mark, &ignored) && IsBurnerToc(text);
    }

    bool Convert(const ConverterInput &input, std::vector<ConvertedDisc> *discs,
                 std::string *reason) const override {
        ConvertedDisc said;
        EncodingDecision decision;
        if (!DecideInputEncoding(input.bytes, input.codePage, input.verbose, &decision, &said,
                                 reason))
            return false;
        const std::filesystem::path table = FilePath(input.path);
        const std::string folder = FileName(table.parent_path());
        // cdrdao's FILE holds WAVE or raw CD audio.
        const TocFileLength length = [&](const std::string &file, CueFrames *frames,
                                         std::string *why) {
            const std::string found = FindSheetFile(folder, file);
            if (found.empty()) {
                *why = "the file is not there";
                return false;
            }
            return AudioFileLength(found, "BINARY", frames, why);
        };
        ConvertedDisc disc;
        if (!ReadBurnerToc(decision.text, decision.codePage, length, &disc, reason))
            return false;
        TakeEncodingSay(said, &disc);
        disc.coverPath = CoverOfInput(input, &disc.notes);
        discs->push_back(disc);
        return true;
    }
};

} // namespace

const InputConverter &BurnerTocConverter() {
    static const BurnerTocReader converter;
    return converter;
}

} // namespace host
