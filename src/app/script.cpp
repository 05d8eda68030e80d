/*
 * Turns the text of a script into a list of commands ordered by time, together with an error for
 * each line that couldn't be read. ParseScript cuts the text into lines and checks their bytes,
 * SplitScriptWords breaks a line into words, and a short-lived LineParser fills one ScriptLine
 * from them. A bad line is dropped and reading goes on, so one pass reports many mistakes;
 * RunHeadless refuses the script when there are any. Whether the named entities and components
 * exist isn't looked at here, since the parser sees nothing but text.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/options.h"
#include "engine/platform/bounded_input.h"

namespace app {

const char* ScriptCommandName(ScriptCommand c) {
    switch (c) {
        case ScriptCommand::Stick: return "stick";
        case ScriptCommand::FixedStick: return "fixedstick";
        case ScriptCommand::Pointer: return "pointer";
        case ScriptCommand::Tap: return "tap";
        case ScriptCommand::Call: return "call";
        case ScriptCommand::Warp: return "warp";
        case ScriptCommand::Ads: return "ads";
        case ScriptCommand::StoreSet: return "store set";
        case ScriptCommand::Probe: return "probe";
        case ScriptCommand::Quit: return "quit";
    }
    // Reached just by a value that is none of the enumerators. With no default label above, a
    // compiler that warns about switches can point out a new command without a name.
    return "?";
}

namespace {

// A word of the script as a message quotes it: short, whatever its length.
std::string Q(const std::string& word) { return "\"" + engine::Excerpt(word) + "\""; }

std::string FormatNumber(float v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 86400 prints as "86400" and
    // 1234567 as "1.23457e+06", so the text is meant for reading and may not parse back to the
    // same value.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool ParseDouble(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // An empty word needs no test of its own, as from_chars reports an error for it. isfinite
    // turns away "inf" and "nan", which from_chars would accept. On failure `out` may already be
    // changed: "1x" leaves 1 in it.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseFloat(const std::string& word, float& out) {
    double d = 0.0;
    // The range is tested while the number is still a double, because converting one beyond
    // float's range is undefined. So "1e39" is refused here, although it is a good double.
    if (!ParseDouble(word, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ParseInt32(const std::string& word, int32_t& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // "2147483648" fails with a range error, and "5.0" fails because the parse stops at the dot.
    return ec == std::errc() && ptr == end;
}

// Reads the words of one line into a ScriptLine; returns "" or the reason the
// line is bad.
class LineParser {
public:
    // Keeps references to both arguments, so they have to outlive the parser. `words` must not be
    // empty, since Parse reads the first one unchecked; ParseScript skips blank lines before it
    // gets here. When Parse returns a reason, the line may be half filled and should be thrown
    // away.
    LineParser(const std::vector<std::string>& words, ScriptLine& line) : w_(words), line_(line) {}

    std::string Parse() {
        if (!ParseDouble(w_[0], line_.time) || line_.time < 0.0)
            return Q(w_[0]) + " is not a time in seconds (a number, 0 or more)";
        // A time of exactly 86400 is still accepted.
        if (line_.time > kMaxRunSeconds)
            return "time " + Q(w_[0]) + " is beyond the longest run (" + FormatNumber(kMaxRunSeconds) + " s)";
        if (w_.size() < 2) return "a time needs a command after it";
        const std::string& cmd = w_[1];
        // Words 0 and 1 are the time and the command, so the methods below start at the first
        // argument.
        pos_ = 2;
        if (cmd == "stick" || cmd == "fixedstick") return Stick(cmd == "stick");
        if (cmd == "pointer") return Pointer();
        if (cmd == "tap") return EntityOnly(ScriptCommand::Tap, "tap ENTITY");
        if (cmd == "probe") return EntityOnly(ScriptCommand::Probe, "probe ENTITY");
        if (cmd == "call") return Call();
        if (cmd == "warp") return Warp();
        if (cmd == "ads") return Ads();
        if (cmd == "store") return Store();
        if (cmd == "quit") {
            line_.command = ScriptCommand::Quit;
            return End("quit");
        }
        return "unknown command " + Q(cmd) +
               " (commands: stick, fixedstick, pointer, tap, call, warp, ads, store set, probe, quit)";
    }

private:
    bool More() const { return pos_ < w_.size(); }
    // Has no bounds check: callers ask More() first. The reference points into the word list, so
    // it stays good after later calls.
    const std::string& Next() { return w_[pos_++]; }
    // An empty string means success throughout this class, so a command can finish with `return
    // End(usage)` and have surplus words refused.
    std::string End(const char* usage) {
        if (More()) return "unexpected " + Q(w_[pos_]) + " at the end (usage: " + usage + ")";
        return {};
    }

    std::string Stick(bool steering) {
        line_.command = steering ? ScriptCommand::Stick : ScriptCommand::FixedStick;
        const char* usage = steering ? "stick X Y" : "fixedstick X Y";
        float v[2];
        for (int i = 0; i < 2; ++i) {
            if (!More()) return std::string("missing axis (usage: ") + usage + ", each in -1..1)";
            const std::string& word = Next();
            if (!ParseFloat(word, v[i])) return Q(word) + " is not a number";
            // Both limits are allowed. ParseFloat has already refused NaN, which would slip
            // through these comparisons.
            if (v[i] < -1.0f || v[i] > 1.0f) return "axis " + word + " is outside -1..1";
        }
        line_.axes = {v[0], v[1]};
        return End(usage);
    }

    std::string Pointer() {
        line_.command = ScriptCommand::Pointer;
        if (!More()) return "missing down or up (usage: pointer down|up)";
        const std::string& word = Next();
        if (word != "down" && word != "up") return Q(word) + " is neither down nor up";
        line_.pointerDown = word == "down";
        return End("pointer down|up");
    }

    std::string EntityOnly(ScriptCommand c, const char* usage) {
        line_.command = c;
        if (!More()) return std::string("missing entity name (usage: ") + usage + ")";
        line_.entity = Next();
        if (line_.entity.empty()) return "an empty entity name";
        return End(usage);
    }

    std::string Call() {
        line_.command = ScriptCommand::Call;
        const char* usage = "call ENTITY Component.Operation";
        if (!More()) return std::string("missing entity name (usage: ") + usage + ")";
        line_.entity = Next();
        if (line_.entity.empty()) return "an empty entity name";
        if (!More()) return std::string("missing Component.Operation (usage: ") + usage + ")";
        const std::string& what = Next();
        size_t dot = what.find('.');
        // Asks for exactly one dot with text on both sides. "Door.Open" has its dot at 4 and
        // splits into "Door" and "Open"; ".Open", "Door." and "A.B.C" are refused.
        if (dot == std::string::npos || dot == 0 || dot + 1 == what.size() ||
            what.find('.', dot + 1) != std::string::npos)
            return Q(what) + " is not Component.Operation";
        line_.component = what.substr(0, dot);
        line_.operation = what.substr(dot + 1);
        return End(usage);
    }

    std::string Warp() {
        line_.command = ScriptCommand::Warp;
        const char* usage = "warp ENTITY X Y Z | warp ENTITY name:ENTITY | warp ENTITY tag:TAG";
        if (!More()) return std::string("missing entity name (usage: ") + usage + ")";
        line_.entity = Next();
        if (line_.entity.empty()) return "an empty entity name";
        if (!More()) return std::string("missing target (usage: ") + usage + ")";
        const std::string& first = Next();
        WarpTarget& t = line_.target;
        // rfind with position 0 can match at the start alone, so this is a prefix test. The first
        // letter then tells the two prefixes apart, and 5 or 4 characters are cut: "tag:Exit"
        // leaves "Exit".
        if (first.rfind("name:", 0) == 0 || first.rfind("tag:", 0) == 0) {
            bool byName = first[0] == 'n';
            t.kind = byName ? WarpTarget::Kind::Entity : WarpTarget::Kind::Tag;
            t.name = first.substr(byName ? 5 : 4);
            if (t.name.empty()) return Q(first) + " names nothing";
            return End(usage);
        }
        t.kind = WarpTarget::Kind::Point;
        // The word just read wasn't a prefix, so it should be X. Stepping back lets the loop read
        // all three numbers the same way.
        --pos_;
        for (int i = 0; i < 3; ++i) {
            if (!More()) return std::string("a point needs three numbers X Y Z (usage: ") + usage + ")";
            const std::string& word = Next();
            if (!ParseFloat(word, t.point[i]))
                return Q(word) + " is not a number (a target is X Y Z, name:ENTITY or tag:TAG)";
        }
        return End(usage);
    }

    std::string Ads() {
        line_.command = ScriptCommand::Ads;
        const char* usage = "ads interstitial ready|none | ads rewarded ready|none|fail MESSAGE | ads close";
        if (!More()) return std::string("missing advert (usage: ") + usage + ")";
        line_.adsFormat = Next();
        if (line_.adsFormat == "close") return End(usage);
        bool rewarded = line_.adsFormat == "rewarded";
        if (!rewarded && line_.adsFormat != "interstitial")
            return Q(line_.adsFormat) + " is not interstitial, rewarded or close";
        if (!More()) return std::string("missing state (usage: ") + usage + ")";
        line_.adsState = Next();
        if (line_.adsState == "ready" || line_.adsState == "none") return End(usage);
        // Just rewarded adverts can fail with a message; "ads interstitial fail" falls through to
        // the error below.
        if (rewarded && line_.adsState == "fail") {
            if (!More()) return "ads rewarded fail needs a MESSAGE";
            // Rest takes every remaining word, so there is nothing left for End to refuse.
            line_.message = Rest();
            return {};
        }
        return Q(line_.adsState) + " is not " + (rewarded ? "ready, none or fail" : "ready or none");
    }

    std::string Store() {
        line_.command = ScriptCommand::StoreSet;
        const char* usage = "store set KEY int V | store set KEY text V";
        // The order of the two tests matters: Next may be called only when More has said yes.
        if (!More() || Next() != "set") return std::string("store needs set (usage: ") + usage + ")";
        if (!More()) return std::string("missing key (usage: ") + usage + ")";
        line_.key = Next();
        if (line_.key.empty()) return "an empty key";
        if (!More()) return std::string("missing kind int or text (usage: ") + usage + ")";
        const std::string& kind = Next();
        if (kind == "int") {
            if (!More()) return "missing integer value";
            const std::string& word = Next();
            int32_t v = 0;
            if (!ParseInt32(word, v)) return Q(word) + " is not a 32-bit integer";
            // Storing an int32_t here and a string for text keeps the kinds apart: "text 5"
            // remains the text "5".
            line_.value = v;
            return End(usage);
        }
        if (kind == "text") {
            // A pair of quotes counts as a word, though an empty one, so an empty text passes this
            // test and a forgotten value doesn't.
            if (!More()) return "missing text value (write \"\" for an empty text)";
            line_.value = Rest();
            return {};
        }
        return Q(kind) + " is neither int nor text";
    }

    // The remaining words, joined by single spaces.
    std::string Rest() {
        std::string out;
        // Spacing outside quotes isn't kept: a and b with three spaces between them become "a b",
        // while "a   b" in quotes is one word and stays as written. The flag, instead of a test
        // for empty output, keeps the space after an empty first word.
        for (bool first = true; More(); first = false) {
            if (!first) out += ' ';
            out += Next();
        }
        return out;
    }

    const std::vector<std::string>& w_;
    ScriptLine& line_;
    size_t pos_ = 0;
};

}  // namespace

std::string WarpTarget::Text() const {
    // Gives the target back in the form the script uses for it, with points rounded by
    // FormatNumber.
    switch (kind) {
        case Kind::Entity: return "name:" + name;
        case Kind::Tag: return "tag:" + name;
        case Kind::Point: return FormatNumber(point.x) + " " + FormatNumber(point.y) + " " + FormatNumber(point.z);
    }
    return {};
}

// Relies on the lines being sorted by time, as ParseScript leaves them. With no lines it gives 0,
// from which RunHeadless gets its default run of one second.
double Script::LastTime() const { return lines.empty() ? 0.0 : lines.back().time; }

// RunHeadless sets no end time for a script with a quit, unless --seconds gives one.
bool Script::HasQuit() const {
    return std::any_of(lines.begin(), lines.end(), [](const ScriptLine& l) { return l.command == ScriptCommand::Quit; });
}

// On failure `words` holds the words before the open quote, so the caller should use it only after
// a true result.
bool SplitScriptWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        // Tested just where a word would begin, so "Crystal#2" stays one word while " #2" starts a
        // comment.
        if (c == '#') break;
        std::string word;
        // A word may mix plain and quoted runs: key"with space" is one word.
        while (i < line.size()) {
            c = line[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') break;
            if (c != '"') {
                word += c;
                ++i;
                continue;
            }
            // Kept for the message, which counts columns from 1 in bytes. The quote has to close
            // on the same line, as ParseScript passes one line at a time.
            size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes a quote or another backslash, and inside quotes only. Before
                // any other character it is kept, so "a\n" stays four characters less its quotes:
                // a, backslash, n. The size test stops a backslash at the very end from reading
                // past the line.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word += c;
            }
            if (!closed) {
                error = "unterminated quote starting at column " + std::to_string(open + 1);
                return false;
            }
        }
        // Pushed even when empty, which is how "" reaches the parser as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

Script ParseScript(std::string_view text) {
    Script script;
    std::vector<std::string> words;
    int number = 0;
    size_t start = 0;
    // The comparison includes the end of the text so that a last line without a newline and an
    // empty text are handled alike. A text that ends in a newline gives one more, empty line,
    // which is skipped. After the last line start is size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        ++number;
        // Line number and start both move on before the checks, so each `continue` goes to the
        // next line and errors carry the line's number in the file.
        start = end + 1;
        if (raw.size() > engine::kMaxLineBytes) {
            script.errors.push_back({number, "the line is longer than " + std::to_string(engine::kMaxLineBytes) +
                                                 " bytes"});
            continue;
        }
        // NUL needs its own test because it is valid UTF-8 and would pass the next one.
        if (raw.find('\0') != std::string_view::npos) {
            script.errors.push_back({number, "the line holds a NUL byte"});
            continue;
        }
        // Store keys, texts and names go into the trace and the store dump,
        // which are JSON: only well-formed text is taken.
        if (size_t bad = 0; !engine::IsValidUtf8(raw, &bad)) {
            script.errors.push_back({number, "invalid UTF-8 at column " + std::to_string(bad + 1)});
            continue;
        }
        std::string error;
        if (!SplitScriptWords(raw, words, error)) {
            script.errors.push_back({number, error});
            continue;
        }
        if (words.empty()) continue;
        ScriptLine line;
        line.number = number;
        // The line as written, for messages.
        std::string_view shown = raw;
        while (!shown.empty() && (shown.back() == '\r' || shown.back() == ' ' || shown.back() == '\t'))
            shown.remove_suffix(1);
        line.text = std::string(shown);
        std::string reason = LineParser(words, line).Parse();
        if (!reason.empty()) {
            script.errors.push_back({number, reason});
            continue;
        }
        if (script.lines.size() == kMaxScriptLines) {
            script.errors.push_back({number, "a script holds at most " + std::to_string(kMaxScriptLines) +
                                                 " command lines"});
            // Stops here so that a huge script gives one error and not one for each further line.
            // Blank, comment and bad lines don't count towards the limit.
            break;
        }
        script.lines.push_back(std::move(line));
    }
    std::stable_sort(script.lines.begin(), script.lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return script;
}

}  // namespace app
