/*
 * Builds one JSON object per event and writes it as a line. Emit creates an Event whose
 * constructor starts the object in the trace's line_, the chained calls add fields, and the
 * destructor closes and writes it. Since line_ is shared, one event must end before the next
 * begins. When no output is set the Event holds a null trace, and each field method returns
 * without touching the buffer.
 */
#include "engine/platform/trace.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/bounded_input.h"
#include "engine/platform/clock.h"

namespace engine {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Well-formed UTF-8 is copied; every byte of a malformed sequence becomes
    // U+FFFD, so what is written is always valid JSON.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t bad = 0;
            const size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
            if (n > 1 && i + n <= text.size() && IsValidUtf8(text.substr(i, n), &bad)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                out += "\\ufffd";
                ++i;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

namespace {
void AppendNumber(std::string& out, double v) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Keeps six significant digits: 1234.567 is written as 1234.57. Whole numbers that must stay
    // exact go through Int.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out += buf;
}
}  // namespace

Trace::~Trace() {
    if (owned_ && file_) std::fclose(file_);
}

bool Trace::Open(const std::string& path) {
    // The new file is opened before the old one is closed, so a failure leaves the current output
    // in use. Mode "w" empties an existing file.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    if (owned_ && file_) std::fclose(file_);
    file_ = f;
    owned_ = true;
    return true;
}

bool Trace::Flush() {
    if (!file_) return true;
    // The result of fwrite is not looked at when an event ends. The stream's error flag stays set
    // after a failed write, so ferror still reports it here.
    return std::fflush(file_) == 0 && !std::ferror(file_);
}

Trace::Event::Event(Trace* trace, std::string_view ev) : trace_(trace) {
    if (!trace_) return;
    std::string& l = trace_->line_;
    l.clear();
    l += "{\"frame\":";
    l += std::to_string(trace_->clock_.Frame());
    l += ",\"t\":";
    AppendNumber(l, trace_->clock_.Time());
    l += ",\"ev\":";
    AppendJsonString(l, ev);
}

Trace::Event::~Event() {
    if (!trace_) return;
    // The closing brace is added only now, so an Event kept in a variable is not written until its
    // scope ends.
    trace_->line_ += "}\n";
    std::fwrite(trace_->line_.data(), 1, trace_->line_.size(), trace_->file_);
}

void Trace::Event::Key(std::string_view key) {
    // The constructor has already written "frame", "t" and "ev", so a leading comma is right for
    // every added field. Callers check trace_ first, as it is used here unchecked.
    trace_->line_ += ',';
    AppendJsonString(trace_->line_, key);
    trace_->line_ += ':';
}

Trace::Event& Trace::Event::Str(std::string_view key, std::string_view value) {
    if (trace_) {
        Key(key);
        AppendJsonString(trace_->line_, value);
    }
    return *this;
}

Trace::Event& Trace::Event::Int(std::string_view key, int64_t value) {
    if (trace_) {
        Key(key);
        trace_->line_ += std::to_string(value);
    }
    return *this;
}

Trace::Event& Trace::Event::Num(std::string_view key, double value) {
    if (trace_) {
        Key(key);
        AppendNumber(trace_->line_, value);
    }
    return *this;
}

Trace::Event& Trace::Event::Bool(std::string_view key, bool value) {
    if (trace_) {
        Key(key);
        trace_->line_ += value ? "true" : "false";
    }
    return *this;
}

Trace::Event& Trace::Event::Vec(std::string_view key, const glm::vec3& v) {
    if (trace_) {
        Key(key);
        std::string& l = trace_->line_;
        l += '[';
        // A component that is not finite becomes null, as in [1,0.5,null], so the array keeps
        // three entries.
        AppendNumber(l, v.x);
        l += ',';
        AppendNumber(l, v.y);
        l += ',';
        AppendNumber(l, v.z);
        l += ']';
    }
    return *this;
}

}  // namespace engine
