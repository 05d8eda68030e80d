/*
 * Turns the JSON files of clips and controllers into checked AnimClip and AnimController objects
 * and caches them by path. ReadJson parses a file, the small readers (Text, Number, Flag, List)
 * fetch one key each and fail with its JSON path, and ParseClip or Controller puts the values
 * together. A controller loads the clips of its states through Clip, then resolves transition
 * names to indices, so parameters and states must be read before transitions. An object enters its
 * cache only once it is complete; until then an AnimError discards it.
 */
#include "engine/anim/animation_library.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/file_reader.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Where in which file a value sits; builds the messages of AnimError.
struct Where {
    // Held by reference, so the file string must outlive each Where made from it; ParseClip and
    // Controller pass the `file` of the object they are filling.
    const std::string& file;
    std::string path;

    // JSON pointers, as the scene loader writes them: /states/2/clip.
    Where At(const std::string& key) const { return {file, path + "/" + key}; }
    Where At(size_t index) const { return {file, path + "/" + std::to_string(index)}; }
    [[noreturn]] void Fail(const std::string& what) const {
        throw AnimError(file + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
    }
};

json ReadJson(const std::string& fullPath) {
    json doc;
    std::vector<std::string> problems;
    if (!ParseJsonFile(fullPath, doc, problems)) throw AnimError(problems.front());
    return doc;
}

// A number the game can hold: finite as a 32-bit float.
bool IsFloat(const json& v) {
    if (!v.is_number()) return false;
    // Tested as a double before narrowing: 1e39 is a finite double but lies above the float
    // maximum of about 3.4e38, so it is refused here.
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Refuses keys outside `allowed`, so a misspelt optional key such as "lop" is an error and not
// silently its default. A new key in the format must be added to the list at the call.
void ExpectObject(const json& j, const Where& w, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) w.Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) w.At(it.key()).Fail("unknown key");
    }
}

const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A null `fallback` makes the key required. The fallback replaces only a missing key; one of the
// wrong type fails either way.
std::string Text(const json& j, const char* key, const Where& w, const std::string* fallback = nullptr) {
    const json* v = Member(j, key);
    if (!v) {
        if (fallback) return *fallback;
        w.At(key).Fail("missing; expected a text");
    }
    if (!v->is_string()) w.At(key).Fail("expected a text");
    return v->get<std::string>();
}

float Number(const json& j, const char* key, const Where& w, float fallback, bool required = false) {
    const json* v = Member(j, key);
    if (!v) {
        if (required) w.At(key).Fail("missing; expected a number");
        return fallback;
    }
    if (!v->is_number()) w.At(key).Fail("expected a number");
    if (!IsFloat(*v)) w.At(key).Fail("expected a number that fits a 32-bit float, found " + v->dump());
    return static_cast<float>(v->get<double>());
}

bool Flag(const json& j, const char* key, const Where& w, bool fallback) {
    const json* v = Member(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) w.At(key).Fail("expected true or false");
    return v->get<bool>();
}

const json& List(const json& j, const char* key, const Where& w) {
    static const json empty = json::array();
    const json* v = Member(j, key);
    if (!v) return empty;
    if (!v->is_array()) w.At(key).Fail("expected a list");
    return *v;
}

std::string Stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, not the last: "hero/run.anim.json" gives "run".
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

TrackProperty ParseProperty(const std::string& s, const Where& w) {
    if (s == "position") return TrackProperty::Position;
    if (s == "rotation") return TrackProperty::Rotation;
    if (s == "scale") return TrackProperty::Scale;
    if (s == "active") return TrackProperty::Active;
    w.Fail("unknown property \"" + s + "\"; expected position, rotation, scale or active");
}

AnimKey ParseKey(const json& j, TrackProperty prop, const Where& w) {
    ExpectObject(j, w, {"t", "v"});
    AnimKey k;
    k.t = Number(j, "t", w, 0.0f, true);
    if (k.t < 0.0f) w.At("t").Fail("a key time cannot be negative");
    const json* v = Member(j, "v");
    if (!v) w.At("v").Fail("missing; expected the key's value");
    if (prop == TrackProperty::Active) {
        if (!v->is_boolean()) w.At("v").Fail("expected true (shown) or false (hidden)");
        // Kept as a vector so that each track stores the same kind of key; BoundClip::ApplyPose
        // reads x above 0.5 as shown.
        k.v = glm::vec3(v->get<bool>() ? 1.0f : 0.0f);
    } else {
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            !(*v)[2].is_number())
            w.At("v").Fail("expected [x, y, z]");
        for (size_t i = 0; i < 3; ++i)
            if (!IsFloat((*v)[i]))
                w.At("v").At(i).Fail("expected a number that fits a 32-bit float, found " + (*v)[i].dump());
        k.v = glm::vec3(static_cast<float>((*v)[0].get<double>()), static_cast<float>((*v)[1].get<double>()),
                        static_cast<float>((*v)[2].get<double>()));
    }
    return k;
}

void ParseClip(const json& top, AnimClip& clip) {
    const Where w{clip.file, ""};
    ExpectObject(top, w, {"name", "length", "loop", "tracks", "events"});
    const std::string stem = Stem(clip.file);
    clip.name = Text(top, "name", w, &stem);
    clip.loop = Flag(top, "loop", w, false);

    float lastTime = 0.0f;
    const json& tracks = List(top, "tracks", w);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Where tw = w.At("tracks").At(i);
        const json& tj = tracks[i];
        ExpectObject(tj, tw, {"target", "property", "relative", "keys"});
        AnimTrack track;
        track.jsonPath = tw.path;
        // A track without "target" gets the empty string, which BoundClip takes as the owning
        // entity itself.
        const std::string none;
        track.target = Text(tj, "target", tw, &none);
        track.property = ParseProperty(Text(tj, "property", tw), tw.At("property"));
        track.relative = Flag(tj, "relative", tw, false);
        if (track.relative && track.property == TrackProperty::Active)
            tw.At("relative").Fail("an active track cannot be relative");
        const json& keys = List(tj, "keys", tw);
        if (keys.empty()) tw.At("keys").Fail("a track needs at least one key");
        for (size_t k = 0; k < keys.size(); ++k)
            track.keys.push_back(ParseKey(keys[k], track.property, tw.At("keys").At(k)));
        // The file may list keys in any order. After sorting, back() is the latest key, and keys
        // with equal times keep their file order.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
        lastTime = std::max(lastTime, track.keys.back().t);
        clip.tracks.push_back(std::move(track));
    }

    const json& events = List(top, "events", w);
    for (size_t i = 0; i < events.size(); ++i) {
        const Where ew = w.At("events").At(i);
        ExpectObject(events[i], ew, {"t", "call"});
        AnimEvent ev;
        ev.t = Number(events[i], "t", ew, 0.0f, true);
        if (ev.t < 0.0f) ew.At("t").Fail("an event time cannot be negative");
        // Recorded before the sort below moves the events, so a binding error still points to the
        // event's index in the file.
        ev.jsonPath = ew.At("call").path;
        const std::string call = Text(events[i], "call", ew);
        // Splits at the first dot: "Door.Open" gives component "Door" and operation "Open", while
        // plain "Open" leaves the component empty and lets binding search the owner's components.
        // ".Open" and "Door." fail below.
        const size_t dot = call.find('.');
        if (dot == std::string::npos) {
            ev.op = call;
        } else {
            ev.component = call.substr(0, dot);
            ev.op = call.substr(dot + 1);
        }
        if (ev.op.empty() || (dot != std::string::npos && ev.component.empty()))
            ew.At("call").Fail("expected \"Operation\" or \"Component.Operation\"");
        lastTime = std::max(lastTime, ev.t);
        clip.events.push_back(std::move(ev));
    }
    // Playback walks the events with one rising index and stops at the first that is not yet due,
    // so they must be in time order; events at the same time fire in file order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.t < b.t; });

    // Without "length" the clip ends at its latest key or event: keys up to 0.5 and an event at
    // 0.8 give 0.8. With everything at 0 the length is 0, and ClipPlayback::Start does not loop
    // such a clip.
    clip.length = Number(top, "length", w, lastTime);
    if (clip.length < 0.0f) w.At("length").Fail("a clip length cannot be negative");
    // Playback holds its time within the length, so a later key or event would not be reached. The
    // small margin lets through a length that differs only by rounding.
    if (clip.length + 1e-6f < lastTime)
        w.At("length").Fail("shorter than its last key or event (" + std::to_string(lastTime) + " s)");
}

// `c.params` must be complete by now, since the name becomes an index into it. For the transition
// shorthand `w` is the transition itself, so the path still names the key as written.
AnimCondition ParseCondition(const json& j, const AnimController& c, const Where& w) {
    AnimCondition cond;
    const json* trig = Member(j, "trigger");
    const json* flag = Member(j, "bool");
    if ((trig != nullptr) == (flag != nullptr)) w.Fail("a condition names either a \"trigger\" or a \"bool\"");
    const char* key = trig ? "trigger" : "bool";
    const std::string name = Text(j, key, w);
    cond.param = c.FindParam(name);
    if (cond.param < 0) w.At(key).Fail("no parameter \"" + name + "\" in \"parameters\"");
    cond.isTrigger = trig != nullptr;
    if (c.params[cond.param].isTrigger != cond.isTrigger)
        w.At(key).Fail("parameter \"" + name + "\" is a " + (cond.isTrigger ? "bool" : "trigger"));
    cond.value = Flag(j, "value", w, true);
    if (cond.isTrigger && Member(j, "value")) w.At("value").Fail("a trigger condition has no value");
    return cond;
}

// Animation files stay inside assets/anim/, as every asset path of a scene does.
void CheckInside(const std::string& path) {
    bool bad = path.empty() || path.front() == '/' || path.find('\\') != std::string::npos;
    // Walks the path one segment at a time and looks for a segment that is exactly "..": "a/../b"
    // is refused at start 2, end 4, while "a..b" is one segment of four characters and passes.
    // Where no further slash follows, the path's size is the end, so a closing ".." is caught too.
    for (size_t start = 0; !bad && start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        bad = end - start == 2 && path.compare(start, 2, "..") == 0;
        start = end + 1;
    }
    if (bad) throw AnimError("\"" + path + "\": expected a file path inside assets/anim/ (relative, no \"..\")");
}

}  // namespace

const AnimClip& AnimationLibrary::Clip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return *it->second;
    CheckInside(path);
    auto clip = std::make_unique<AnimClip>();
    clip->file = root_ + "/anim/" + path;
    ParseClip(ReadJson(clip->file), *clip);
    // Stored behind a unique_ptr, so the clip stays at its address when the map grows;
    // AnimState::clip and BoundClip keep plain pointers to it. A file that failed has no entry and
    // is read again at the next request.
    return *clips_.emplace(path, std::move(clip)).first->second;
}

const AnimController& AnimationLibrary::Controller(const std::string& path) {
    auto it = controllers_.find(path);
    if (it != controllers_.end()) return *it->second;
    CheckInside(path);
    auto c = std::make_unique<AnimController>();
    c->file = root_ + "/anim/" + path;
    const json top = ReadJson(c->file);
    const Where w{c->file, ""};
    ExpectObject(top, w, {"parameters", "states", "default", "transitions"});

    const json& params = List(top, "parameters", w);
    for (size_t i = 0; i < params.size(); ++i) {
        const Where pw = w.At("parameters").At(i);
        ExpectObject(params[i], pw, {"name", "type", "default"});
        AnimParam p;
        p.name = Text(params[i], "name", pw);
        if (c->FindParam(p.name) >= 0) pw.At("name").Fail("parameter \"" + p.name + "\" is declared twice");
        const std::string type = Text(params[i], "type", pw);
        if (type != "bool" && type != "trigger") pw.At("type").Fail("expected \"bool\" or \"trigger\"");
        p.isTrigger = type == "trigger";
        p.defaultValue = Flag(params[i], "default", pw, false);
        if (p.isTrigger && Member(params[i], "default")) pw.At("default").Fail("a trigger has no default");
        c->params.push_back(std::move(p));
    }

    const json& states = List(top, "states", w);
    if (states.empty()) w.At("states").Fail("a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const Where sw = w.At("states").At(i);
        ExpectObject(states[i], sw, {"name", "clip", "loop", "speed"});
        AnimState s;
        s.name = Text(states[i], "name", sw);
        if (s.name == "*") sw.At("name").Fail("\"*\" stands for any state and cannot name one");
        if (c->FindState(s.name) >= 0) sw.At("name").Fail("state \"" + s.name + "\" is declared twice");
        const std::string clipPath = Text(states[i], "clip", sw);
        try {
            s.clip = &Clip(clipPath);
        } catch (const AnimError& e) {
            // Thrown anew so that the message starts at the state that names the clip and ends
            // with the clip's own error.
            sw.At("clip").Fail(std::string("clip \"") + clipPath + "\" cannot be used: " + e.what());
        }
        s.loop = Flag(states[i], "loop", sw, false);
        s.speed = Number(states[i], "speed", sw, 1.0f);
        if (s.speed < 0.0f) sw.At("speed").Fail("a state's speed cannot be negative");
        c->states.push_back(std::move(s));
    }

    if (const json* d = Member(top, "default")) {
        if (!d->is_string()) w.At("default").Fail("expected a state name");
        c->defaultState = c->FindState(d->get<std::string>());
        if (c->defaultState < 0) w.At("default").Fail("no state \"" + d->get<std::string>() + "\"");
    }

    const json& transitions = List(top, "transitions", w);
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Where tw = w.At("transitions").At(i);
        const json& tj = transitions[i];
        ExpectObject(tj, tw, {"from", "to", "trigger", "bool", "value", "atEnd", "conditions"});
        AnimTransition t;
        t.jsonPath = tw.path;
        const std::string from = Text(tj, "from", tw);
        // "*" skips this and leaves `from` at its initial value; a negative `from` is read as any
        // state, both below and in Animator::TryTransitions.
        if (from != "*") {
            t.from = c->FindState(from);
            if (t.from < 0) tw.At("from").Fail("no state \"" + from + "\"");
        }
        const std::string to = Text(tj, "to", tw);
        t.to = c->FindState(to);
        if (t.to < 0) tw.At("to").Fail("no state \"" + to + "\"");
        t.atEnd = Flag(tj, "atEnd", tw, false);
        // Shorthand: one condition written on the transition itself.
        if (Member(tj, "trigger") || Member(tj, "bool")) {
            // Copies only the condition's keys into an object of its own, so that the shorthand
            // goes through the same ParseCondition as the entries of "conditions". Both forms may
            // stand on one transition; all the conditions must then hold, as Animator::Passes
            // tests them.
            json single = json::object();
            for (const char* k : {"trigger", "bool", "value"})
                if (const json* v = Member(tj, k)) single[k] = *v;
            t.conditions.push_back(ParseCondition(single, *c, tw));
        } else if (Member(tj, "value")) {
            tw.At("value").Fail("\"value\" belongs to a \"bool\" condition");
        }
        const json& conds = List(tj, "conditions", tw);
        for (size_t k = 0; k < conds.size(); ++k) {
            const Where cw = tw.At("conditions").At(k);
            ExpectObject(conds[k], cw, {"trigger", "bool", "value"});
            t.conditions.push_back(ParseCondition(conds[k], *c, cw));
        }
        if (t.conditions.empty() && !t.atEnd)
            tw.Fail("a transition needs a condition or \"atEnd\": true");
        // What gets here without conditions has "atEnd"; from any state, that alone would pull
        // each other state into this one as soon as its clip ends.
        if (t.from < 0 && t.conditions.empty())
            tw.Fail("a transition from any state needs a condition");
        c->transitions.push_back(std::move(t));
    }
    return *controllers_.emplace(path, std::move(c)).first->second;
}

}  // namespace engine
