// The reader's rules for the lines of a GenBank entry, after its LOCUS line:
// the header lines go into Info up to and including the ORIGIN line, the
// lines after it are letters up to "//". A record without ORIGIN (a CONTIG
// record, a WGS or TSA master) ends at its "//" line with no letters.
#include "seq/Reader.h"

namespace seq {

void Reader::genBankLine(std::string_view text)
{
    if (mode_ == Mode::Info) {
        if (BeginsWith(text, tags_.End)) {
            storeLetters();  // none
            mode_ = Mode::Id;
            return;
        }
        addInfo(text);
        if (BeginsWith(text, tags_.Origin))
            mode_ = Mode::Sq;
        return;
    }
    if (BeginsWith(text, tags_.End)) {
        storeLetters();
        mode_ = Mode::Id;
    } else {
        appendLetters(text);
    }
}

}  // namespace seq
