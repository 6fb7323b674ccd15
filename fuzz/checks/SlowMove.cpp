// The slow mover of the reference (LocationReference.h): an edit lays the
// letters out as a tape, and each part is asked which of its letters are
// kept, where they went, and which new letters fell inside it.
#include <algorithm>
#include <limits>

#include "LocationReference.h"

namespace fuzzcheck {

namespace {

constexpr Pos kLast = std::numeric_limits<Pos>::max();

// The letters after an edit, in order: runs of old letters (counted up or
// down) and runs of new ones.
class Tape {
public:
    struct Run {
        bool fresh = false;  // new letters
        Pos from = 0;        // the lowest old letter of the run
        Pos count = 0;
        bool down = false;   // old letters from the highest to the lowest
        Pos Top() const { return from + count - 1; }
        Pos FirstOld() const { return down ? Top() : from; }
        Pos LastOld() const { return down ? from : Top(); }
    };

    Tape(Pos oldLetters, bool circular) : old_(oldLetters), circular_(circular) {}

    void Old(Pos from, Pos count, bool down = false)
    {
        if (count > 0)
            runs_.push_back({false, from, count, down});
    }
    void Fresh(Pos count) { runs_.push_back({true, 0, count, false}); }

    Pos OldLetters() const { return old_; }
    Pos NewLetters() const
    {
        Pos n = 0;
        for (const Run& r : runs_)
            n += r.count;
        return n;
    }
    bool Circular() const { return circular_; }
    const std::vector<Run>& Runs() const { return runs_; }

    // Where old letter x is now, if it is kept.
    std::optional<Pos> Image(Pos x) const
    {
        Pos place = 1;
        for (const Run& r : runs_) {
            if (!r.fresh && x >= r.from && x - r.from < r.count)
                return r.down ? place + (r.Top() - x) : place + (x - r.from);
            place += r.count;
        }
        return std::nullopt;
    }

    // The lowest kept old letter at or above x, and the highest at or below.
    std::optional<Pos> KeptFrom(Pos x) const
    {
        std::optional<Pos> best;
        for (const Run& r : runs_)
            if (!r.fresh && r.Top() >= x)
                best = std::min(best.value_or(r.Top()), std::max(x, r.from));
        return best;
    }
    std::optional<Pos> KeptUpTo(Pos x) const
    {
        std::optional<Pos> best;
        for (const Run& r : runs_)
            if (!r.fresh && r.from <= x)
                best = std::max(best.value_or(r.from), std::min(x, r.Top()));
        return best;
    }

    // How many old letters from lo to hi are kept.
    Pos KeptIn(Pos lo, Pos hi) const
    {
        Pos kept = 0;
        for (const Run& r : runs_) {
            if (r.fresh)
                continue;
            const Pos a = std::max(lo, r.from);
            const Pos b = std::min(hi, r.Top());
            if (a <= b)
                kept += b - a + 1;
        }
        return kept;
    }

    // The old letters just before and just after run i, going round on a
    // circular entry.
    std::optional<Pos> OldBefore(std::size_t i) const
    {
        for (std::size_t step = 1; step <= runs_.size(); ++step) {
            if (step > i && !circular_)
                return std::nullopt;
            const Run& r = runs_[(i + runs_.size() - step) % runs_.size()];
            if (!r.fresh)
                return r.LastOld();
        }
        return std::nullopt;
    }
    std::optional<Pos> OldAfter(std::size_t i) const
    {
        for (std::size_t step = 1; step <= runs_.size(); ++step) {
            if (i + step >= runs_.size() && !circular_)
                return std::nullopt;
            const Run& r = runs_[(i + step) % runs_.size()];
            if (!r.fresh)
                return r.FirstOld();
        }
        return std::nullopt;
    }

private:
    Pos old_;
    bool circular_;
    std::vector<Run> runs_;
};

// The old letters of a part, in its reading order.
struct Span {
    Pos lo, hi;
};

std::vector<Span> lettersOf(const RefPart& p, const Tape& t)
{
    if (p.first <= p.last)
        return {{p.first, p.last}};
    return {{p.first, t.OldLetters()}, {1, p.last}};  // over the origin
}

bool holds(const std::vector<Span>& spans, Pos x)
{
    return std::any_of(spans.begin(), spans.end(), [x](const Span& s) { return s.lo <= x && x <= s.hi; });
}

// The letter after x on the entry, before the edit.
Pos next(Pos x, const Tape& t)
{
    return t.Circular() && x == t.OldLetters() ? 1 : x + 1;
}

// x then y, one after the other, among the part's letters.
bool followOn(const RefPart& p, const std::vector<Span>& spans, Pos x, Pos y, const Tape& t)
{
    return x != p.last && holds(spans, x) && holds(spans, y) && y == next(x, t);
}

// New letters between two letters of the part that follow each other.
bool freshInside(const RefPart& p, const std::vector<Span>& spans, const Tape& t)
{
    for (std::size_t i = 0; i < t.Runs().size(); ++i) {
        if (!t.Runs()[i].fresh)
            continue;
        const auto before = t.OldBefore(i);
        const auto after = t.OldAfter(i);
        if (before && after && followOn(p, spans, *before, *after, t))
            return true;
    }
    return false;
}

// New letters right at a site between two letters that follow each other.
bool freshAtSite(const RefPart& p, const Tape& t)
{
    if (p.first == p.last || next(p.first, t) != p.last)
        return false;
    for (std::size_t i = 0; i < t.Runs().size(); ++i) {
        if (t.Runs()[i].fresh && t.OldBefore(i) == p.first && t.OldAfter(i) == p.last)
            return true;
    }
    return false;
}

char turned(char mark)
{
    return mark == '<' ? '>' : mark == '>' ? '<' : mark;
}

// An older form's positions, each where its letter went; read from the
// other strand, in the other order.
RefPart::Form moved(RefPart::Form form, const Tape& t, bool reversing)
{
    for (Pos& x : form.positions)
        x = *t.Image(x);
    if (reversing)
        std::reverse(form.positions.begin(), form.positions.end());
    return form;
}

// The part after the edit, or nothing when it has lost its letters.
std::optional<RefPart> movePart(RefPart p, const Tape& t, bool reversing, RefEffect& effect)
{
    if (!p.Local())
        return p;
    if (p.kind == RefPart::Kind::Base || p.kind == RefPart::Kind::Site) {
        const auto a = t.Image(p.first);
        const auto b = t.Image(p.last);
        if (!a || !b) {
            effect.cut = effect.touched = true;
            return std::nullopt;
        }
        if (p.kind == RefPart::Kind::Site && !reversing && freshAtSite(p, t)) {
            // The site stays between its first letter and the new letters.
            const Pos n = t.NewLetters();
            p.first = *a;
            p.last = t.Circular() && *a == n ? 1 : *a + 1;
            return p;
        }
        p.first = reversing ? *b : *a;
        p.last = reversing ? *a : *b;
        p.firstForm = moved(p.firstForm, t, reversing);
        if (reversing) {
            p.reverse = !p.reverse;
            if (p.kind == RefPart::Kind::Base)
                p.firstMark = turned(p.firstMark);
        }
        return p;
    }
    const std::vector<Span> spans = lettersOf(p, t);
    std::optional<Pos> first, last;
    Pos letters = 0, kept = 0;
    for (const Span& s : spans) {
        letters += s.hi - s.lo + 1;
        kept += t.KeptIn(s.lo, s.hi);
        const auto k = t.KeptFrom(s.lo);
        if (!first && k && *k <= s.hi)
            first = k;
    }
    for (auto s = spans.rbegin(); s != spans.rend(); ++s) {
        const auto k = t.KeptUpTo(s->hi);
        if (!last && k && *k >= s->lo)
            last = k;
    }
    if (kept < letters)
        effect.cut = effect.touched = true;
    // A range over the origin cut down to one of its pieces loses the mark
    // of the end that went with the other.
    if (spans.size() == 2) {
        if (t.KeptIn(spans[0].lo, spans[0].hi) == 0)
            p.firstMark = 0;
        if (t.KeptIn(spans[1].lo, spans[1].hi) == 0)
            p.lastMark = 0;
    }
    if (freshInside(p, spans, t))
        effect.touched = true;
    if (!first)
        return std::nullopt;
    const Pos a = *t.Image(*first);
    const Pos b = *t.Image(*last);
    RefPart::Form firstForm = moved(p.firstForm, t, reversing);
    RefPart::Form lastForm = moved(p.lastForm, t, reversing);
    if (reversing) {
        const char firstMark = turned(p.lastMark);
        p.lastMark = turned(p.firstMark);
        p.firstMark = firstMark;
        std::swap(firstForm, lastForm);
        p.reverse = !p.reverse;
    }
    p.first = reversing ? b : a;
    p.last = reversing ? a : b;
    p.firstForm = std::move(firstForm);
    p.lastForm = std::move(lastForm);
    return p;
}

// The edit cannot move the location: a removal takes a position of an older
// form, or touches a range over the origin that has one; a part reaches
// past the letters of a reverse complement.
bool stuck(const RefLocation& location, const RefEdit& e)
{
    for (const RefPart& p : location.parts) {
        if (!p.Local())
            continue;
        for (Pos x : p.Positions()) {
            if (e.kind == RefEdit::Kind::Reverse && (x == 0 || x > e.letters))
                return true;
        }
        if (e.kind != RefEdit::Kind::Remove || e.count == 0)
            continue;
        if (p.kind == RefPart::Kind::Range && p.first > p.last && !p.Plain())
            return true;
        for (const RefPart::Form* form : {&p.firstForm, &p.lastForm})
            for (Pos x : form->positions)
                if (x > e.at && x - e.at <= e.count)
                    return true;
    }
    return false;
}

}  // namespace

RefLocation SlowMoveLocation(const RefLocation& location, const RefEdit& edit, bool circular, RefEffect& effect)
{
    if (stuck(location, edit)) {
        effect.leftAsWritten = true;
        return location;
    }
    const Pos n = edit.letters;
    const bool reversing = edit.kind == RefEdit::Kind::Reverse;
    // A linear entry's parts past its letters still move with insertions
    // and removals before them, as if the letters went on.
    const Pos width = reversing || circular ? n : std::max(n, location.Farthest());
    Tape tape(width, circular);
    switch (edit.kind) {
    case RefEdit::Kind::Insert:
        tape.Old(1, edit.at);
        if (edit.count > 0)
            tape.Fresh(edit.count);
        tape.Old(edit.at + 1, width - edit.at);
        break;
    case RefEdit::Kind::Remove:
        tape.Old(1, edit.at);
        tape.Old(edit.at + edit.count + 1, width - edit.at - edit.count);
        break;
    case RefEdit::Kind::Reverse: tape.Old(1, n, true); break;
    }
    RefLocation out;
    out.op = location.op;
    for (const RefPart& p : location.parts) {
        const auto positions = p.Positions();
        if (edit.kind == RefEdit::Kind::Insert && p.Local() && std::any_of(positions.begin(), positions.end(), [&](Pos x) {
                return x > edit.at && x > kLast - edit.count;
            })) {
            // Past the letters, and with no position that far for it to move
            // to: it stays, though what is inserted inside it still counts.
            RefEffect inside;
            movePart(p, tape, false, inside);
            effect.touched = effect.touched || inside.touched;
            out.parts.push_back(p);
            continue;
        }
        if (auto moved = movePart(p, tape, reversing, effect))
            out.parts.push_back(std::move(*moved));
    }
    if (out.parts.size() < 2)
        out.op = RefLocation::Op::None;
    return out;
}

}  // namespace fuzzcheck
