#include "LocationChecks.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "LocationReference.h"
#include "seq/features/Location.h"

namespace fuzzcheck {

namespace {

namespace f = seq::features;

constexpr Pos kMax = std::numeric_limits<Pos>::max();

// The choices of one run: the bytes given, then, when they run out, a
// stream drawn from a seed of the text, so that a seed of text alone still
// goes through edits.
class Choices {
public:
    Choices(std::string_view bytes, std::string_view text) : bytes_(bytes)
    {
        for (char c : text)
            state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }

    std::uint8_t Byte()
    {
        if (at_ < bytes_.size())
            return static_cast<std::uint8_t>(bytes_[at_++]);
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint8_t>(state_ >> 56);
    }

    // A number from 0 to hi.
    Pos UpTo(Pos hi)
    {
        Pos x = 0;
        for (int i = 0; i < 8; ++i)
            x = x << 8 | Byte();
        return hi == kMax ? x : x % (hi + 1);
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

Pos plus(Pos a, Pos b)
{
    return a > kMax - b ? kMax : a + b;
}

// Conversions between the code's types and the reference's.
RefPart::Form asRef(const f::EndForm& form)
{
    RefPart::Form out;
    switch (form.kind) {
    case f::EndForm::Kind::Exact: break;
    case f::EndForm::Kind::OneOf: out.kind = 'o'; break;
    case f::EndForm::Kind::Within: out.kind = 'w'; break;
    }
    out.positions = form.positions;
    return out;
}

RefLocation asRef(const f::Location& l)
{
    RefLocation out;
    switch (l.op) {
    case f::Operator::None: out.op = RefLocation::Op::None; break;
    case f::Operator::Join: out.op = RefLocation::Op::Join; break;
    case f::Operator::Order: out.op = RefLocation::Op::Order; break;
    }
    for (const f::Part& p : l.parts) {
        RefPart r;
        switch (p.kind) {
        case f::Part::Kind::Base: r.kind = RefPart::Kind::Base; break;
        case f::Part::Kind::Range: r.kind = RefPart::Kind::Range; break;
        case f::Part::Kind::Between: r.kind = RefPart::Kind::Site; break;
        case f::Part::Kind::Within: r.kind = RefPart::Kind::Within; break;
        case f::Part::Kind::Gap: r.kind = RefPart::Kind::Gap; break;
        }
        r.first = p.first;
        r.last = p.last;
        r.firstMark = p.firstMark;
        r.lastMark = p.lastMark;
        r.reverse = p.reverse;
        r.remote = p.remote;
        r.gap = p.gap;
        r.firstForm = asRef(p.firstForm);
        r.lastForm = asRef(p.lastForm);
        out.parts.push_back(std::move(r));
    }
    return out;
}

f::Edit asEdit(const RefEdit& e)
{
    switch (e.kind) {
    case RefEdit::Kind::Insert: return f::Edit::Insertion(e.at, e.count, e.letters);
    case RefEdit::Kind::Remove: return f::Edit::Removal(e.at, e.count, e.letters);
    case RefEdit::Kind::Reverse: break;
    }
    return f::Edit::Reversal(e.letters);
}

// The code's move of a location through an edit. The one place that tells
// it the entry's topology, once MapLocation takes it.
f::MapEffect mapThrough(f::Location& location, const RefEdit& e, bool circular)
{
    (void)circular;
    return f::MapLocation(location, asEdit(e));
}

Pos lettersAfter(const RefEdit& e)
{
    switch (e.kind) {
    case RefEdit::Kind::Insert: return e.letters + e.count;
    case RefEdit::Kind::Remove: return e.letters - e.count;
    case RefEdit::Kind::Reverse: break;
    }
    return e.letters;
}

bool same(const RefPart& a, const RefPart& b)
{
    return a.kind == b.kind && a.first == b.first && a.last == b.last && a.firstMark == b.firstMark
           && a.lastMark == b.lastMark && a.reverse == b.reverse && a.remote == b.remote && a.gap == b.gap
           && a.firstForm == b.firstForm && a.lastForm == b.lastForm;
}

bool same(const RefLocation& a, const RefLocation& b)
{
    return a.op == b.op && a.parts.size() == b.parts.size()
           && std::equal(a.parts.begin(), a.parts.end(), b.parts.begin(),
                         [](const RefPart& x, const RefPart& y) { return same(x, y); });
}

std::string flags(bool a, bool b, bool c)
{
    return std::string{a ? '1' : '0', b ? '1' : '0', c ? '1' : '0'};
}

std::string describe(const RefEdit& e)
{
    const std::string n = " of " + std::to_string(e.letters);
    switch (e.kind) {
    case RefEdit::Kind::Insert: return "insert " + std::to_string(e.count) + " after " + std::to_string(e.at) + n;
    case RefEdit::Kind::Remove:
        return "remove " + std::to_string(e.count) + " after " + std::to_string(e.at) + n;
    case RefEdit::Kind::Reverse: break;
    }
    return "reverse" + n;
}

// The code's text for a location, which must be the slow writer's and read
// back to the same location.
std::string checkWritten(const f::Location& code, const std::string& what)
{
    const std::string text = f::WriteLocation(code);
    const RefLocation ref = asRef(code);
    if (text != SlowWriteLocation(ref))
        return what + ": written as " + text + " instead of " + SlowWriteLocation(ref);
    if (code.Empty())
        return {};
    const f::LocationRead back = f::ReadLocation(text);
    if (!back.Ok() || back.location != code)
        return what + ": " + text + " does not read back as " + DescribeLocation(ref);
    return {};
}

// The lowest and the highest position of the parts in the entry.
std::string checkEnds(const f::Location& code, const RefLocation& ref, const std::string& what)
{
    Pos low = 0;
    for (const RefPart& p : ref.parts)
        if (p.Local())
            low = std::min(low == 0 ? kMax : low, std::min(p.first, p.last));
    if (code.Lowest() != low || code.Highest() != ref.Highest())
        return what + ": lowest " + std::to_string(code.Lowest()) + " and highest " + std::to_string(code.Highest())
               + " instead of " + std::to_string(low) + " and " + std::to_string(ref.Highest());
    return {};
}

// The entry's letters: most often just enough for the location; at times
// more, many more, or (on a linear entry) fewer, so that parts lie past them.
Pos chooseLetters(const RefLocation& l, bool circular, Choices& c)
{
    const Pos high = l.Farthest();
    switch (c.Byte() % 8) {
    case 3: return plus(high, c.Byte() % 16);
    case 4: return high + c.UpTo(kMax - high);
    case 5: return kMax;
    case 6: return circular || high == 0 ? high : high - 1 - std::min<Pos>(c.Byte() % 16, high - 1);
    case 7: return circular ? std::max<Pos>(high, c.Byte()) : c.Byte();
    default: return high;
    }
}

// A place for an edit: next to an end of a part, at either end of the
// letters, or anywhere.
Pos choosePlace(const RefLocation& l, Pos letters, Choices& c)
{
    std::vector<Pos> ends{0, letters};
    for (const RefPart& p : l.parts)
        if (p.Local())
            for (Pos x : {p.first, p.last})
                for (Pos y : {x - 1, x, x + 1})
                    if (y <= letters)
                        ends.push_back(y);
    const std::uint8_t pick = c.Byte();
    if (pick % 4 == 3)
        return c.UpTo(letters);
    return ends[pick / 4 % ends.size()];
}

Pos chooseRemoval(const RefLocation& l, Pos at, Pos letters, Choices& c)
{
    const Pos room = letters - at;
    switch (c.Byte() % 8) {
    case 0: return 0;
    case 4:
    case 5: {
        const Pos to = choosePlace(l, letters, c);  // up to an end of a part
        return to > at ? to - at : 0;
    }
    case 6: return room;
    case 7: return c.UpTo(room);
    default: return std::min<Pos>(room, 1 + c.Byte() % 4);
    }
}

// The next edits on an entry of `letters` letters holding `l`: one edit, or
// the removal and the insertion of a replacement.
std::vector<RefEdit> chooseEdit(const RefLocation& l, Pos letters, Choices& c)
{
    const std::uint8_t kind = c.Byte() % 8;
    const Pos at = choosePlace(l, letters, c);
    if (kind == 7)
        return {{RefEdit::Kind::Reverse, 0, 0, letters}};
    std::vector<RefEdit> edits;
    Pos n = letters;
    if (kind >= 3) {
        const Pos removed = chooseRemoval(l, at, n, c);
        edits.push_back({RefEdit::Kind::Remove, at, removed, n});
        n -= removed;
        if (kind != 6)
            return edits;
    }
    // As many letters as the entry has room for: a part past them may have
    // less.
    const Pos room = kMax - n;
    const std::uint8_t size = c.Byte() % 8;
    const Pos added = std::min(room, size == 0 ? 0 : size < 6 ? 1 + c.Byte() % 16 : c.UpTo(room));
    edits.push_back({RefEdit::Kind::Insert, at, added, n});
    return edits;
}

std::string checkEdits(const f::Location& read, const RefLocation& ref, bool circular, Choices& c,
                       const std::string& what)
{
    bool judged = !ref.AnyBackwards(circular);
    Pos letters = chooseLetters(ref, circular, c);
    // Two reverse complements give back what they began with.
    if (ref.Farthest() <= letters) {
        f::Location twice = read;
        mapThrough(twice, {RefEdit::Kind::Reverse, 0, 0, letters}, circular);
        mapThrough(twice, {RefEdit::Kind::Reverse, 0, 0, letters}, circular);
        if (twice != read)
            return what + ": two reverse complements of " + std::to_string(letters) + " give "
                   + DescribeLocation(asRef(twice));
    }
    f::Location code = read;
    RefLocation slow = ref;
    std::vector<f::Edit> log;
    f::MapEffect all;
    const int steps = 1 + c.Byte() % 6;
    for (int i = 0; i < steps && !code.Empty(); ++i)
        for (const RefEdit& e : chooseEdit(slow, letters, c)) {
            const std::string step = what + ", " + describe(e);
            const RefLocation before = asRef(code);
            const f::MapEffect effect = mapThrough(code, e, circular);
            log.push_back(asEdit(e));
            all.cut = all.cut || effect.cut;
            all.touched = all.touched || effect.touched;
            all.leftAsWritten = all.leftAsWritten || effect.leftAsWritten;
            if (asEdit(e).LettersAfter() != lettersAfter(e))
                return step + ": " + std::to_string(asEdit(e).LettersAfter()) + " letters after it";
            letters = lettersAfter(e);
            // Whatever became of it, it writes a text that reads back to it.
            std::string err = checkWritten(code, step);
            if (!err.empty())
                return err;
            // A location left as written may come to reach past the letters
            // of a circular entry, where the reference has no letters for it.
            if (circular && slow.Farthest() > e.letters)
                judged = false;
            if (!judged)
                continue;
            RefEffect want;
            slow = SlowMoveLocation(slow, e, circular, want);
            if (!same(asRef(code), slow))
                return step + ": " + DescribeLocation(before) + " became " + DescribeLocation(asRef(code))
                       + " instead of " + DescribeLocation(slow);
            if (effect.cut != want.cut || effect.touched != want.touched || effect.leftAsWritten != want.leftAsWritten)
                return step + ": cut, touched, left as written " + flags(effect.cut, effect.touched, effect.leftAsWritten)
                       + " instead of " + flags(want.cut, want.touched, want.leftAsWritten) + " for "
                       + DescribeLocation(before);
            err = checkEnds(code, slow, step);
            if (!err.empty())
                return err;
        }
    // The whole run at once is the steps one by one; a step that cannot
    // move it leaves it as it was read.
    const f::Moved whole = f::MoveThrough(read, log);
    const f::Location& want = all.leftAsWritten ? read : code;
    if (whole.location != want || whole.effect.leftAsWritten != all.leftAsWritten
        || (!all.leftAsWritten && (whole.effect.cut != all.cut || whole.effect.touched != all.touched)))
        return what + ": moved through its " + std::to_string(log.size()) + " edits at once, it is "
               + DescribeLocation(asRef(whole.location)) + " instead of " + DescribeLocation(asRef(want));
    return {};
}

}  // namespace

std::string CheckLocationText(std::string_view text, std::string_view choices)
{
    const std::string what = "\"" + std::string(text.substr(0, 200)) + "\"";
    const f::LocationRead read = f::ReadLocation(text);
    const std::optional<RefLocation> slow = SlowReadLocation(text);
    if (read.Ok() != slow.has_value())
        return what + (read.Ok() ? ": read as " + DescribeLocation(asRef(read.location)) + ", no location of the grammar"
                                 : ": not read, though it is " + DescribeLocation(*slow));
    if (!read.Ok())
        return read.location.Empty() ? "" : what + ": kept as written, yet read to parts";
    if (!same(asRef(read.location), *slow))
        return what + ": read as " + DescribeLocation(asRef(read.location)) + " instead of "
               + DescribeLocation(*slow);
    std::string err = checkWritten(read.location, what);
    if (err.empty())
        err = checkEnds(read.location, *slow, what);
    if (!err.empty())
        return err;
    Choices c(choices, text);
    const bool circular = c.Byte() % 2 == 1 && kFuzzCircular;
    return checkEdits(read.location, *slow, circular, c, what + (circular ? " (circular)" : ""));
}

std::string CheckLocationInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos)
        return CheckLocationText(bytes, {});
    return CheckLocationText(bytes.substr(0, zero), bytes.substr(zero + 1));
}

}  // namespace fuzzcheck
