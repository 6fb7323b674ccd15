// A location moved through one edit of the letters, each kind of edit a
// function of the part and its ends.
#include <algorithm>
#include <limits>

#include "seq/features/Location.h"

namespace seq::features {

namespace {

char turned(char mark)
{
    return mark == '<' ? '>' : mark == '>' ? '<' : mark;
}

// --- Insertion of k letters after the first p -------------------------------

void shift(Position& x, Position p, Position k)
{
    if (x > p)
        x += k;
}

void shift(EndForm& form, Position p, Position k)
{
    for (Position& x : form.positions)
        shift(x, p, k);
}

// Returns whether the new letters fall among the part's own.
bool insertInto(Part& part, Position p, Position k, Position letters)
{
    // An insertion at a site leaves it before the new letters.
    if (part.kind == Part::Kind::Between && part.last == part.first + 1 && part.first == p)
        return false;
    // So does one at the origin of a circle, whether it comes before the
    // first letter or after the last: the site N^1 stays between the old
    // last letter and the first new one.
    if (part.kind == Part::Kind::Between && part.first == letters && part.last == 1 && letters > 1
        && (p == 0 || p == letters)) {
        if (p == 0)
            part.first += k;
        else
            part.last = letters + 1;
        return false;
    }
    const bool inside = part.Wraps() ? p >= part.first || p < part.last
                                     : (part.kind == Part::Kind::Range || part.kind == Part::Kind::Within)
                                           && part.first <= p && p < part.last;
    // A part past the letters with no position that far to move to stays,
    // rather than wrapping round to the first letters.
    Position far = std::max(part.first, part.last);
    for (const EndForm* form : {&part.firstForm, &part.lastForm})
        for (Position x : form->positions)
            far = std::max(far, x);
    if (far > p && far > std::numeric_limits<Position>::max() - k)
        return inside;
    shift(part.first, p, k);
    shift(part.last, p, k);
    shift(part.firstForm, p, k);
    shift(part.lastForm, p, k);
    return inside;
}

// --- Removal of letters p + 1 .. p + k --------------------------------------

struct Removal {
    Position p = 0;
    Position k = 0;
    Position End() const { return p + k; }  // the last letter removed
    bool Takes(Position x) const { return x > p && x <= End(); }
    Position Moved(Position x) const { return x > End() ? x - k : x; }
};

enum class Outcome { Kept, Cropped, Gone, Stuck };

// An older form's positions move unless the removal takes one of them.
bool moveForm(EndForm& form, const Removal& r)
{
    if (std::any_of(form.positions.begin(), form.positions.end(), [&](Position x) { return r.Takes(x); }))
        return false;
    for (Position& x : form.positions)
        x = r.Moved(x);
    return true;
}

// A base or a site goes with any of its letters.
Outcome removeFromPoint(Part& part, const Removal& r)
{
    if (r.Takes(part.first) || r.Takes(part.last))
        return part.firstForm.Plain() ? Outcome::Gone : Outcome::Stuck;
    if (!moveForm(part.firstForm, r))
        return Outcome::Stuck;
    part.first = r.Moved(part.first);
    part.last = r.Moved(part.last);
    return Outcome::Kept;
}

// A range keeps the letters that remain, its ends with their marks.
Outcome removeFromRange(Part& part, const Removal& r)
{
    const Position a = part.first;
    const Position b = part.last;
    const bool touches = !(a > r.End() || b <= r.p);
    const bool firstCut = touches && a > r.p;
    const bool lastCut = touches && b <= r.End();
    if ((firstCut && !part.firstForm.Plain()) || (lastCut && !part.lastForm.Plain()))
        return Outcome::Stuck;
    if (!moveForm(part.firstForm, r) || !moveForm(part.lastForm, r))
        return Outcome::Stuck;
    if (!touches) {
        part.first = r.Moved(a);
        part.last = r.Moved(b);
        return Outcome::Kept;
    }
    if (firstCut && lastCut)
        return Outcome::Gone;  // every letter gone
    part.first = a <= r.p ? a : r.p + 1;
    part.last = b > r.End() ? b - r.k : r.p;
    return Outcome::Cropped;
}

// A range over the origin is its two pieces, first..n and 1..last, each
// cropped; when both remain it still runs over the origin.
Outcome removeFromWrap(Part& part, const Removal& r, Position letters)
{
    if (!part.firstForm.Plain() || !part.lastForm.Plain())
        return Outcome::Stuck;
    Part head = part;
    head.last = std::max(letters, part.first);
    head.lastMark = 0;
    Part tail = part;
    tail.first = 1;
    tail.firstMark = 0;
    const Outcome h = removeFromRange(head, r);
    const Outcome t = removeFromRange(tail, r);
    if (h == Outcome::Gone && t == Outcome::Gone)
        return Outcome::Gone;
    if (h == Outcome::Gone)
        part = tail;
    else if (t == Outcome::Gone)
        part = head;
    else {
        part.first = head.first;
        part.last = tail.last;
    }
    return h == Outcome::Kept && t == Outcome::Kept ? Outcome::Kept : Outcome::Cropped;
}

Outcome removeFrom(Part& part, const Removal& r, Position letters)
{
    if (part.Wraps())
        return removeFromWrap(part, r, letters);
    if (part.kind == Part::Kind::Base || part.kind == Part::Kind::Between)
        return removeFromPoint(part, r);
    return removeFromRange(part, r);
}

// --- The reverse complement of n letters ------------------------------------

Position flipped(Position x, Position n)
{
    return n + 1 - x;
}

// The positions of an end read from the other strand: each flipped, and in
// the other order.
EndForm flipped(const EndForm& form, Position n)
{
    EndForm out = form;
    std::reverse(out.positions.begin(), out.positions.end());
    for (Position& x : out.positions)
        x = flipped(x, n);
    return out;
}

bool reachesPast(const Part& part, Position n)
{
    auto past = [n](Position x) { return x == 0 || x > n; };
    return past(part.first) || past(part.last)
           || std::any_of(part.firstForm.positions.begin(), part.firstForm.positions.end(), past)
           || std::any_of(part.lastForm.positions.begin(), part.lastForm.positions.end(), past);
}

void flip(Part& part, Position n)
{
    const Position first = flipped(part.last, n);
    const Position last = flipped(part.first, n);
    part.first = first;
    part.last = last;
    if (part.kind == Part::Kind::Base) {
        part.firstMark = turned(part.firstMark);
        part.firstForm = flipped(part.firstForm, n);
    } else {
        const char firstMark = turned(part.lastMark);
        part.lastMark = turned(part.firstMark);
        part.firstMark = firstMark;
        EndForm firstForm = flipped(part.lastForm, n);
        part.lastForm = flipped(part.firstForm, n);
        part.firstForm = std::move(firstForm);
    }
}

MapEffect insert(Location& location, const Edit& edit)
{
    MapEffect effect;
    if (edit.count == 0)
        return effect;
    for (Part& part : location.parts)
        if (part.IsLocal() && insertInto(part, edit.at, edit.count, edit.letters))
            effect.touched = true;
    return effect;
}

MapEffect remove(Location& location, const Edit& edit)
{
    MapEffect effect;
    if (edit.count == 0)
        return effect;
    const Removal r{edit.at, edit.count};
    std::vector<Part> kept;
    kept.reserve(location.parts.size());
    for (Part& part : location.parts) {
        const Outcome outcome = part.IsLocal() ? removeFrom(part, r, edit.letters) : Outcome::Kept;
        if (outcome == Outcome::Stuck)
            return MapEffect{false, false, true};
        if (outcome != Outcome::Kept)
            effect.cut = effect.touched = true;
        if (outcome != Outcome::Gone)
            kept.push_back(std::move(part));
    }
    location.parts = std::move(kept);
    if (location.parts.size() < 2)
        location.op = Operator::None;
    return effect;
}

MapEffect reverse(Location& location, const Edit& edit)
{
    const Position n = edit.letters;
    // A part past the letters has no place on the other strand.
    if (std::any_of(location.parts.begin(), location.parts.end(),
                    [n](const Part& p) { return p.IsLocal() && reachesPast(p, n); }))
        return MapEffect{false, false, true};
    for (Part& part : location.parts) {
        if (!part.IsLocal())
            continue;  // another entry's part stays; a gap has no strand
        flip(part, n);
        part.reverse = !part.reverse;
    }
    return {};
}

}  // namespace

Position Edit::LettersAfter() const
{
    switch (kind) {
    case Kind::Insert:
        return letters + count;
    case Kind::Remove:
        return letters >= count ? letters - count : 0;
    case Kind::Reverse:
        break;
    }
    return letters;
}

MapEffect MapLocation(Location& location, const Edit& edit)
{
    switch (edit.kind) {
    case Edit::Kind::Insert: return insert(location, edit);  // always moves
    case Edit::Kind::Reverse: return reverse(location, edit);  // looks before it moves
    case Edit::Kind::Remove: break;
    }
    // A removal may find a part it cannot move after it moved others: the
    // location then stays whole, as it was.
    Location moved = location;
    const MapEffect effect = remove(moved, edit);
    if (!effect.leftAsWritten)
        location = std::move(moved);
    return effect;
}

Moved MoveThrough(const Location& location, const std::vector<Edit>& edits, std::size_t from)
{
    Moved m{location, {}};
    for (std::size_t i = from; i < edits.size() && !m.location.Empty(); ++i) {
        const MapEffect effect = MapLocation(m.location, edits[i]);
        if (effect.leftAsWritten)
            return Moved{location, MapEffect{false, false, true}};
        m.effect.cut = m.effect.cut || effect.cut;
        m.effect.touched = m.effect.touched || effect.touched;
    }
    return m;
}

}  // namespace seq::features
